// A control's words live beside the window table rather than in the control,
// so that only the controls a screen reader reaches carry any. The nodes are
// made afresh from the controls whenever a backend asks, so they never go
// stale; the one thing kept between calls is the announcement waiting for
// its run of changes to pause.

#include "platform/forms/accessible.h"

#include "platform/forms/host.h"
#include "platform/forms/keyboard.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace forms {

namespace {

struct Words {
    std::string name, description, text;
};

std::map<HWND, Words>& table() {
    static std::map<HWND, Words> words;
    return words;
}

std::vector<AccessibilityListener*>& listeners() {
    static std::vector<AccessibilityListener*> all;
    return all;
}

std::string& language() {
    static std::string tag;
    return tag;
}

struct Waiting {
    std::string text;
    std::uint64_t due_ms = 0;
};
std::optional<Waiting> g_waiting;

AccessibleParts& parts() {
    static AccessibleParts source;
    return source;
}
AccessibleId g_part_focus = kWindowNode;

template <typename Call> void tell(Call call) {
    // A listener may add or remove listeners while it is told.
    const std::vector<AccessibilityListener*> now = listeners();
    for (AccessibilityListener* listener : now)
        if (std::find(listeners().begin(), listeners().end(), listener) != listeners().end())
            call(*listener);
}

// The words of `control`, made on first use; nullptr for a handle that names
// nothing. Handles are never given out twice, so the words of closed windows
// are dropped on the way.
Words* words_of(HWND control) {
    if (!control_of(control)) return nullptr;
    std::erase_if(table(), [](const auto& entry) { return !control_of(entry.first); });
    return &table()[control];
}

void set(HWND control, std::string Words::*field, std::string value) {
    Words* words = words_of(control);
    if (!words) return;
    words->*field = std::move(value);
    tell([&](AccessibilityListener& l) { l.described(control); });
}

const std::string& get(HWND control, std::string Words::*field) {
    static const std::string kNone;
    const auto it = table().find(control);
    return it != table().end() && control_of(control) ? it->second.*field : kNone;
}

std::uint64_t now_ms() {
    const Host* host = Host::current();
    return host ? host->now_ms() : 0;
}

AccessibleNode control_node(const Control& control, HWND focus) {
    AccessibleNode node;
    node.id = control.hWnd();
    node.value = control.accessible_range();
    // A control with a value is a slider; every other control in the Tab
    // order is a picture the keyboard points at (keyboard.h), whose box is
    // its picture, inside its border.
    node.role = node.value ? AccessibleRole::Slider : AccessibleRole::Picture;
    node.box = node.value ? control.rect_on_form()
                          : static_cast<const Container&>(control).client_rect_on_form();
    node.name = AccessibleName(node.id);
    node.description = AccessibleHelp(node.id);
    node.text = AccessibleText(node.id);
    node.focusable = control.Enabled() && control.Visible();
    node.enabled = control.Enabled();
    node.focused = g_part_focus == kWindowNode && node.id == focus;
    return node;
}

HWND tab_focus(const std::vector<Control*>& order) {
    const HWND focus = GetFocus();
    if (focus) return focus;
    return order.empty() ? 0 : order.front()->hWnd();
}

} // namespace

void SetAccessibleName(HWND control, std::string name) {
    set(control, &Words::name, std::move(name));
}
void SetAccessibleHelp(HWND control, std::string help) {
    set(control, &Words::description, std::move(help));
}
void SetAccessibleText(HWND control, std::string text) {
    set(control, &Words::text, std::move(text));
}
const std::string& AccessibleName(HWND control) {
    return get(control, &Words::name);
}
const std::string& AccessibleHelp(HWND control) {
    return get(control, &Words::description);
}
const std::string& AccessibleText(HWND control) {
    return get(control, &Words::text);
}

void SetAccessibleLanguage(std::string tag) {
    language() = std::move(tag);
}
const std::string& AccessibleLanguage() {
    return language();
}

void Announce(const std::string& text, Announcement when) {
    if (text.empty()) return;
    if (when == Announcement::Now) {
        // The outcome of the action is what the pupil waits for; what the
        // run before it would have said is out of date.
        g_waiting.reset();
        tell([&](AccessibilityListener& l) { l.announced(text); });
        return;
    }
    g_waiting = Waiting{text, now_ms() + kSettleMs};
}

std::optional<std::uint64_t> announcement_due_ms() {
    if (!g_waiting) return std::nullopt;
    return g_waiting->due_ms;
}

void say_due_announcement(std::uint64_t now) {
    if (!g_waiting || now < g_waiting->due_ms) return;
    const std::string text = std::move(g_waiting->text);
    g_waiting.reset();
    tell([&](AccessibilityListener& l) { l.announced(text); });
}

std::vector<AccessibleNode> accessible_nodes(const Form& form) {
    std::vector<AccessibleNode> nodes;
    AccessibleNode window;
    window.box = {0, 0, form.width_px(), form.height_px()};
    window.name = form.Caption();
    nodes.push_back(std::move(window));
    const std::vector<Control*> order = tab_order(form);
    const HWND focus = tab_focus(order);
    for (const Control* control : order)
        nodes.push_back(control_node(*control, focus));
    if (parts()) {
        const std::size_t first = nodes.size();
        parts()(nodes);
        for (std::size_t i = first; i < nodes.size(); ++i)
            nodes[i].focused = nodes[i].id == g_part_focus;
    }
    return nodes;
}

std::optional<AccessibleNode> accessible_node(const Form& form, AccessibleId id) {
    if (id != kWindowNode && id < kFirstPartId) {
        // A control's node, without making the others'.
        const std::vector<Control*> order = tab_order(form);
        const HWND focus = tab_focus(order);
        for (const Control* control : order)
            if (control->hWnd() == id) return control_node(*control, focus);
        return std::nullopt;
    }
    for (AccessibleNode& node : accessible_nodes(form))
        if (node.id == id) return std::move(node);
    return std::nullopt;
}

AccessibleId accessible_focus(const Form& form) {
    if (g_part_focus != kWindowNode) return g_part_focus;
    return tab_focus(tab_order(form));
}

bool set_accessible_value(const Form& form, AccessibleId id, double value) {
    if (id == kWindowNode || id >= kFirstPartId || !std::isfinite(value)) return false;
    for (Control* control : tab_order(form)) {
        if (control->hWnd() != id) continue;
        if (!control->Enabled()) return false;
        return control->set_accessible_value(
            int(std::lround(std::clamp(value, -2147483648.0, 2147483647.0))));
    }
    return false;
}

bool focus_accessible(const Form& form, AccessibleId id) {
    if (id == kWindowNode || id >= kFirstPartId) return false;
    return focus_as_keys_would(form, id);
}

void SetAccessibleParts(AccessibleParts source) {
    parts() = std::move(source);
    g_part_focus = kWindowNode;
    AccessiblePartsChanged();
}

void AccessiblePartsChanged() {
    tell([](AccessibilityListener& l) { l.structure_changed(); });
}

void AccessiblePartFocused(AccessibleId id) {
    g_part_focus = id >= kFirstPartId ? id : kWindowNode;
    const AccessibleId now = g_part_focus != kWindowNode ? g_part_focus : GetFocus();
    tell([&](AccessibilityListener& l) { l.focused(now); });
}

void AddAccessibilityListener(AccessibilityListener* listener) {
    if (listener && std::find(listeners().begin(), listeners().end(), listener) == listeners().end())
        listeners().push_back(listener);
}

void RemoveAccessibilityListener(AccessibilityListener* listener) {
    std::erase(listeners(), listener);
}

bool anyone_listens() {
    return !listeners().empty();
}

void tell_focus(AccessibleId id) {
    tell([&](AccessibilityListener& l) { l.focused(id); });
}

} // namespace forms
