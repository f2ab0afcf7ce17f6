#pragma once
// Something shown over the whole window for a moment (an open menu, a note),
// that takes every key and mouse event while it is shown. The form paints it
// last, over everything; the host hands it the input before any control.

#include "platform/forms/event.h"
#include "platform/gfx/bitmap.h"

#include <functional>

namespace forms {

class Popup {
  public:
    virtual ~Popup() = default;

    // Paints the popup's pixels of `clip` (form pixels) into `frame`, over
    // what the controls painted there.
    virtual void paint(gfx::Bitmap& frame, const gfx::IntRect& clip) const = 0;

    // Input while shown: a key, a character typed, a mouse event (form
    // pixels). What the program asked to run in answer (a menu item chosen)
    // is returned rather than run here, so that the host runs it as it runs
    // every handler of the program, once the popup is done with the event.
    using Then = std::function<void()>;
    virtual Then key_down(int key, int shift) = 0;
    virtual Then text(char32_t character) = 0;
    virtual Then mouse(const Event& e) = 0;

    // The form put it away to show another: it marks where it lay and
    // forgets that it was open.
    virtual void dismissed() = 0;
};

} // namespace forms
