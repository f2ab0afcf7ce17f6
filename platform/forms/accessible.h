#pragma once
// The window in words, for assistive technology: one list of accessible
// nodes, made from the controls and the words the program gives them, and
// the announcements of what has changed. A backend with an interface to
// screen readers (the page's ARIA; AT-SPI or UI Automation on a desktop)
// only translates the list and hears the announcements when they are due;
// the toolkit decides when that is, on its own clock, once for all of them.
// The toolkit makes no words itself.

#include "platform/forms/form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// What a node is to a screen reader.
enum class AccessibleRole {
    Window,        // the form
    Slider,        // a control with a value in a range (a scroll bar)
    Picture,       // a picture the keyboard points at (keyboard.h)
    Menu,          // a menu while it is open, its items its children
    MenuItem,      // an item that does something, or opens a submenu (has_popup)
    CheckMenuItem, // an item that is on or off (checked)
    RadioMenuItem, // one of a group of which one is chosen (checked)
};

// A control's node has its handle as id; a part that is no control (a menu
// drawn over the form) takes an id from kFirstPartId on. 0 is the window.
using AccessibleId = std::uint32_t;
constexpr AccessibleId kWindowNode = 0;
constexpr AccessibleId kFirstPartId = 0x80000000u;

struct AccessibleNode {
    AccessibleId id = kWindowNode;
    AccessibleId parent = kWindowNode; // the window's own parent is nobody
    AccessibleRole role = AccessibleRole::Window;
    gfx::IntRect box;        // in the form's pixels
    std::string name;        // what it is: "Phase"
    std::string description; // what it is for and its keys: read when it takes the focus
    std::string text;        // what it shows now, in words: "Waxing, 20 % illuminated"
    std::optional<AccessibleRange> value;
    bool focusable = false;
    bool focused = false;
    bool enabled = true;
    bool checked = false;   // a check or radio item that is on
    bool has_popup = false; // an item that opens a submenu
    bool expanded = false;  // ... while the submenu is open
};

// ---- What the program says ----

// A control's words; empty until the program sets them, and for a handle
// that names no control.
void SetAccessibleName(HWND control, std::string name);
void SetAccessibleText(HWND control, std::string text);
const std::string& AccessibleName(HWND control);
const std::string& AccessibleText(HWND control);

// How to work a control from the keyboard, in the program's words: its
// node's description, which a screen reader reads after the control's own
// words when it takes the focus.
void SetAccessibleHelp(HWND control, std::string help);
const std::string& AccessibleHelp(HWND control);

// The language of every word the program hands over, as a BCP 47 tag ("de",
// "zh-Hant"), so that a screen reader or a voice picks its own; empty: the
// system's.
void SetAccessibleLanguage(std::string language);
const std::string& AccessibleLanguage();

// When an announcement is said.
enum class Announcement {
    // One of a run of changes (a dragged slider, a moving point): only the
    // last of the run is said, once the changes have paused kSettleMs.
    WhenSettled,
    // The outcome of one action: said at once, and a run waiting is dropped.
    Now,
};
constexpr std::uint64_t kSettleMs = 700;

// Says `text` to whoever listens, politely: it never interrupts the pupil.
void Announce(const std::string& text, Announcement when);

// The event loop's side of the settle timer, on its clock (Host::now_ms):
// when the announcement waiting is due, and saying it once it is.
std::optional<std::uint64_t> announcement_due_ms();
void say_due_announcement(std::uint64_t now_ms);

// ---- The list ----

// Every node of `form`: the window first, then the controls of the Tab
// order, then the parts (below), each parent before its children.
std::vector<AccessibleNode> accessible_nodes(const Form& form);
// One node, if `id` names one now.
std::optional<AccessibleNode> accessible_node(const Form& form, AccessibleId id);
// The node that has the keyboard focus: a part's, while one has it, else the
// Tab order's (the first until the focus first moves).
AccessibleId accessible_focus(const Form& form);
// A screen reader sets a node's value, or gives it the focus, as the keys
// would; false when the node takes neither.
bool set_accessible_value(const Form& form, AccessibleId id, double value);
bool focus_accessible(const Form& form, AccessibleId id);

// Parts that are no controls add their nodes here (one source: a menu),
// and say when they appear or go and where the focus is among them
// (kWindowNode: back to the controls').
using AccessibleParts = std::function<void(std::vector<AccessibleNode>&)>;
void SetAccessibleParts(AccessibleParts parts);
void AccessiblePartsChanged();
void AccessiblePartFocused(AccessibleId id);

// ---- Who listens ----

class AccessibilityListener {
  public:
    virtual ~AccessibilityListener() = default;
    // A node's name, description or text was set (told even when the words
    // stay: a slider's value may have moved beside them).
    virtual void described(AccessibleId id) { (void)id; }
    // An announcement is due now.
    virtual void announced(const std::string& text) { (void)text; }
    // The keyboard focus moved to the node.
    virtual void focused(AccessibleId id) { (void)id; }
    // Parts appeared or went.
    virtual void structure_changed() {}
};

// Listeners are not owned; each is told in the order it was added.
void AddAccessibilityListener(AccessibilityListener* listener);
void RemoveAccessibilityListener(AccessibilityListener* listener);
bool anyone_listens();

// The toolkit's own calls: the focus moved between controls.
void tell_focus(AccessibleId id);

} // namespace forms
