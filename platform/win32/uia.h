#pragma once
// The window for UI Automation, the interface Narrator and NVDA read: a
// fragment tree (the window; the slider "Phase" with its RangeValue and Value
// patterns; the "World map"; a live region for the announcements) answered
// from the toolkit's words, and the focus and announcements raised as events.
//
// Nothing is loaded until a client first asks the window for its tree
// (WM_GETOBJECT): a start without a screen reader costs nothing, and an
// event is raised only while a client listens.

#include "platform/forms/form.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace win32 {

class UiAutomation {
  public:
    // `to_screen` maps a rectangle of the form to the screen's pixels, as the
    // window shows it now.
    static std::unique_ptr<UiAutomation> make(void* window, forms::Form& form,
                                              std::function<gfx::IntRect(const gfx::IntRect&)> to_screen);
    virtual ~UiAutomation() = default;

    // A message the window procedure hands over first: true, with the
    // answer in `*result`, when it was the tree's (WM_GETOBJECT, its timer).
    virtual bool handle(unsigned message, std::uintptr_t w, std::intptr_t l,
                        std::intptr_t* result) = 0;
    // The window is about to be destroyed: every provider a client still
    // holds says from now on that its element is gone.
    virtual void window_closing() = 0;
};

} // namespace win32
