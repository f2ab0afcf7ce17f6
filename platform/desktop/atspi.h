#pragma once
// The window's controls for a Linux screen reader (AT-SPI, through ATK and its
// bridge): the frame, a slider for each scroll bar, a focusable element for
// each picture the keyboard points at, and a notification that says what the
// program announces. Started only when assistive technology is on.

#include "platform/forms/form.h"

#include <functional>
#include <memory>

namespace desktop {

class ScreenReaderBridge {
  public:
    // Where the form's pixel (0, 0) is on the screen, and how many screen
    // pixels one form pixel takes.
    struct Placement {
        int x = 0, y = 0, scale = 1;
    };
    // Joins the accessibility bus with `form`'s controls, or nullptr when no
    // assistive technology is on (assistive.h).
    static std::unique_ptr<ScreenReaderBridge> start(forms::Form& form,
                                                     std::function<Placement()> placement);
    virtual ~ScreenReaderBridge() = default;

    // Answers what the screen reader has asked and says what is due; never
    // waits. Returns whether anything was done (a request may have changed
    // the window).
    virtual bool dispatch() = 0;
    // Waits until the bus brings something, which it then answers, or `fd`
    // is readable, or `timeout_ms` has passed (-1: no limit). Returns whether
    // anything was done or `fd` is readable.
    virtual bool wait(int fd, int timeout_ms) = 0;
    // The window system gave the window the input focus, or took it.
    virtual void window_active(bool active) = 0;
};

// How long the event loop waits at a time while a screen reader may ask
// something, where the display's connection cannot be watched with the bus.
constexpr int kScreenReaderPollMs = 10;

} // namespace desktop
