// The program's words to the page. The page lays an element over each control
// of the Tab order: a slider for a scroll bar, an element the keyboard points
// with for a picture. Their keys come back as the program's own keys
// (accessible.js), and this file only tells the page what to show and say.

#include "platform/web/web_accessible.h"

#include "platform/forms/accessible.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/scroll_bar.h"

#include <algorithm>

extern "C" {
// The element for control number `order` in the Tab order: `kind` 1 a slider
// (with its range and value), 2 a picture the keyboard points at; its place
// in the window's pixels, its name and its words.
void kestavar_describe(int order, int kind, int x, int y, int width, int height, const char* name,
                       const char* text, int min, int max, int value);
// Says `text` in the page's status region: at once, or once a run of changes
// (`settled`) has paused.
void kestavar_announce(const char* text, int settled);
}

namespace web {
namespace {

forms::Form* g_form = nullptr;

void describe(forms::Control& control, int order) {
    const auto* bar = dynamic_cast<const forms::HScrollBar*>(&control);
    gfx::IntRect box = control.rect_on_form();
    if (!bar) box = static_cast<forms::Container&>(control).client_rect_on_form();
    kestavar_describe(order, bar ? 1 : 2, box.left, box.top, box.width(), box.height(),
                      forms::AccessibleName(control.hWnd()).c_str(),
                      forms::AccessibleText(control.hWnd()).c_str(), bar ? bar->Min() : 0,
                      bar ? bar->Max() : 0, bar ? bar->Value() : 0);
}

class PageAccessibility final : public forms::AccessibilityListener {
  public:
    void described(forms::HWND control) override {
        if (!g_form) return;
        const std::vector<forms::Control*> order = forms::tab_order(*g_form);
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&](forms::Control* c) { return c->hWnd() == control; });
        if (at != order.end()) describe(**at, int(at - order.begin()));
    }
    void announced(const std::string& text, forms::Announcement when) override {
        kestavar_announce(text.c_str(), when == forms::Announcement::WhenSettled);
    }
};

} // namespace

void start_accessibility(forms::Form& form) {
    static PageAccessibility listener; // for as long as the page is open
    g_form = &form;
    forms::SetAccessibilityListener(&listener);
}

void describe_every_control() {
    if (!g_form) return;
    const std::vector<forms::Control*> order = forms::tab_order(*g_form);
    for (std::size_t i = 0; i < order.size(); ++i)
        describe(*order[i], int(i));
}

} // namespace web
