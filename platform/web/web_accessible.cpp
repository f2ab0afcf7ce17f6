// The program's words to the page. The page lays an element over each control
// of the Tab order: a slider for a scroll bar, an element the keyboard points
// with for a picture. Their keys come back as the program's own keys
// (accessible.js), and this file only tells the page what to show and say.

#include "platform/forms/form.h"
#include "platform/web/web_accessible.h"

#include "platform/forms/accessible.h"
#include "platform/forms/voicing.h"

#include <memory>

extern "C" {
// The element for node number `order` of the list (after the window's):
// `kind` 1 a slider (with its range and value), 2 a picture the keyboard
// points at; its place in the window's pixels, its name and its words.
void kestavar_describe(int order, int kind, int x, int y, int width, int height, const char* name,
                       const char* text, int min, int max, int value);
// Says `text` in the page's status region, now: the toolkit has waited for
// a run of changes to pause.
void kestavar_announce(const char* text);
// The window's menu while it is open, node by node between a begin and an
// end (`role` 0 a menu, 1 an item, 2 a check item, 3 a radio item; none:
// closed), and the browser's focus on the node the program's focus is on.
void kestavar_menu_begin();
void kestavar_menu_node(unsigned id, unsigned parent, int role, int x, int y, int width, int height,
                        const char* name, int checked, int popup, int expanded);
void kestavar_menu_end();
void kestavar_menu_focus(unsigned id);
// Voicing: the browser's speech says `text` in `language`, cutting off what
// it was saying; stops; the Speak button shows whether it is on.
void kestavar_speak(const char* text, const char* language);
void kestavar_speak_stop();
void kestavar_voicing_shown(int on);
}

namespace web {
namespace {

forms::Form* g_form = nullptr;

int kind_of(forms::AccessibleRole role) {
    switch (role) {
    case forms::AccessibleRole::Slider:
        return 1;
    case forms::AccessibleRole::Picture:
        return 2;
    default:
        return 0; // not on the page (yet)
    }
}

void describe(const forms::AccessibleNode& node, int order) {
    const int kind = kind_of(node.role);
    if (kind == 0) return;
    const forms::AccessibleRange range = node.value.value_or(forms::AccessibleRange{});
    kestavar_describe(order, kind, node.box.left, node.box.top, node.box.width(),
                      node.box.height(), node.name.c_str(), node.text.c_str(), range.min,
                      range.max, range.value);
}

class PageAccessibility final : public forms::AccessibilityListener {
  public:
    void described(forms::AccessibleId id) override {
        if (!g_form) return;
        const std::vector<forms::AccessibleNode> nodes = forms::accessible_nodes(*g_form);
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (nodes[i].id == id) describe(nodes[i], int(i - 1));
    }
    void announced(const std::string& text) override { kestavar_announce(text.c_str()); }
    void structure_changed() override {
        if (!g_form) return;
        kestavar_menu_begin();
        for (const forms::AccessibleNode& n : forms::accessible_nodes(*g_form)) {
            const int role = menu_role(n.role);
            if (n.id < forms::kFirstPartId || role < 0) continue;
            kestavar_menu_node(n.id, n.parent, role, n.box.left, n.box.top, n.box.width(),
                               n.box.height(), n.name.c_str(), n.checked, n.has_popup, n.expanded);
        }
        kestavar_menu_end();
    }
    void focused(forms::AccessibleId id) override {
        if (id >= forms::kFirstPartId) kestavar_menu_focus(id);
    }

  private:
    static int menu_role(forms::AccessibleRole role) {
        switch (role) {
        case forms::AccessibleRole::Menu:
            return 0;
        case forms::AccessibleRole::MenuItem:
            return 1;
        case forms::AccessibleRole::CheckMenuItem:
            return 2;
        case forms::AccessibleRole::RadioMenuItem:
            return 3;
        default:
            return -1;
        }
    }
};

class PageVoice final : public forms::Voice {
  public:
    void speak(const std::string& text, const std::string& language) override {
        kestavar_speak(text.c_str(), language.c_str());
    }
    void stop() override { kestavar_speak_stop(); }
};

} // namespace

void start_accessibility(forms::Form& form) {
    static PageAccessibility listener; // for as long as the page is open
    g_form = &form;
    forms::AddAccessibilityListener(&listener);
    // The page cannot tell whether a screen reader runs: the pupil who has
    // one leaves Speak off.
    forms::VoiceMaker maker;
    maker.make = [] { return std::make_unique<PageVoice>(); };
    forms::SetVoiceMaker(std::move(maker));
    forms::SetVoicingChanged([](bool on) { kestavar_voicing_shown(on); });
    kestavar_voicing_shown(forms::VoicingOn());
}

void describe_every_control() {
    if (!g_form) return;
    const std::vector<forms::AccessibleNode> nodes = forms::accessible_nodes(*g_form);
    for (std::size_t i = 1; i < nodes.size(); ++i)
        describe(nodes[i], int(i - 1));
}

} // namespace web
