#pragma once
// What a window system gives the toolkit's one event loop (forms::run, in
// host.h): it waits for native input and turns it into the toolkit's events,
// puts frames on screen, tells the time, and holds the native mouse capture.
// Everything else (the loop, the held-button ticks, the keys, the wheel's
// notches) the toolkit does once for every window system.

#include "platform/forms/event.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <span>

namespace forms {

class Host;

class Backend {
  public:
    virtual ~Backend() = default;

    // Posts to `host` whatever input is waiting now, as the toolkit's events;
    // never waits.
    virtual void pump_os_events(Host& host) = 0;
    // Shows the frame now; only `dirty` (client pixels) changed since the last call.
    virtual void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) = 0;
    // The same for several areas that changed (client pixels), shown together:
    // by default one present each.
    virtual void present_areas(const gfx::Bitmap& frame, std::span<const gfx::IntRect> areas) {
        for (const gfx::IntRect& r : areas)
            present(frame, r);
    }
    virtual std::uint64_t now_ms() = 0;

    // Returns once input is waiting (pump_os_events takes it), or when
    // `timeout_ms` has passed; kForever waits for input alone, 0 only looks
    // (where input reaches the program only when its window system runs, as
    // on the page, it lets that run first).
    static constexpr int kForever = -1;
    virtual void wait(int timeout_ms) { (void)timeout_ms; }
    // Whether a mouse button is held down, as the window system knows it from
    // the input taken so far: the loop then ticks for the scroll bar's
    // auto-repeat. The loop asks again right after taking what waits, and
    // makes no tick while a release it has taken waits to be handled.
    virtual bool button_held() { return false; }
    // Takes the window system's mouse capture while `held`, so that moves
    // beyond the window still arrive, and lets it go otherwise. The loop says
    // after every round of input whether a control holds the toolkit's.
    virtual void set_capture(bool held) { (void)held; }
    // Shows the window, once, after the form's Load and before its first frame.
    virtual void show() {}
    // Whether the window system has lost what the window showed since the
    // last call (it asks for the window to be painted again): the loop then
    // presents the whole frame.
    virtual bool take_exposed() { return false; }
    // Full screen, as F11 gives it (the window's menu asks for it too): the
    // window as large as the screen takes, and back. A window system without
    // a screen keeps only the state.
    virtual void toggle_full_screen() {}
    virtual bool full_screen() const { return false; }
};

// Where a handler gives the window system its turn: before a yield takes the
// input that waits (DoEvents), and before a Refresh puts its area on screen.
// A screen that shows nothing and delivers no input until the program returns
// to it (a web page) lets the browser run here; everywhere else they do
// nothing.
//
// They are plain functions, the web page's linked in place of the default,
// rather than calls through the Backend: the page suspends the program inside
// them (Emscripten's Asyncify), and its build follows direct calls only when
// it works out which functions can be on the stack then. So it finds every
// handler of the program that reaches a yield or a Refresh by itself.
void give_way_before_yield();
void give_way_before_refresh();

} // namespace forms
