#pragma once
// Input events, and the host that runs one form: its queue, the yield, the screen.

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/scroll_bar.h"

#include <cstdint>
#include <deque>

namespace forms {

// Input as a window system delivers it, in form client pixels.
struct Event {
    enum class Type { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Close, Tick };
    Type type = Type::MouseMove;
    int x = 0, y = 0; // client pixels (may lie outside the client area)
    int button = 0;   // vbLeftButton...
    int shift = 0;    // vbShiftMask...
    int wheel = 0;    // notches, positive away from the user
    int key = 0;      // Key:: below
    std::uint64_t time_ms = 0;
};
namespace Key {
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, PageUp = 0x21, PageDown = 0x22,
              Home = 0x24, End = 0x23;
}


// Runs one form: its event queue, the yield, Refresh-to-screen.
class Host {
  public:
    Host(Form& form, Backend& backend);
    ~Host();

    Form& form() { return m_form; }
    Backend& backend() { return m_backend; }
    // Queues an event; one without a time is stamped with the backend's clock.
    void post(const Event& e);
    // Handles every waiting event (pulling OS events first), re-entrantly.
    void do_events();
    bool close_requested() const { return m_close_requested; }
    // Composes and presents if anything changed since the last present.
    void present_if_changed();
    // Composes what changed and presents the whole frame.
    void present_now();
    // Repaints `area` (client pixels) and presents it at once (Refresh).
    void present_area(const gfx::IntRect& area);
    std::size_t pending() const { return m_queue.size(); }
    static Host* current();

    // How deeply yields may nest before further events wait for an outer one.
    static constexpr int kMaxYieldDepth = 32;

  private:
    void dispatch(const Event& e);
    void dispatch_mouse(const Event& e);
    Control* mouse_target(int x, int y);
    HScrollBar* focused_scroll_bar() const;
    Form& m_form;
    Backend& m_backend;
    std::deque<Event> m_queue;
    int m_depth = 0;
    bool m_close_requested = false;
    Host* m_previous = nullptr;
    int m_buttons = 0;          // buttons held now
    HWND m_press_capture = 0;   // capture taken by a press, released with the last button
    HWND m_scroll_bar_held = 0; // a scroll bar pressed by the mouse, for its auto-repeat
};

// Yields to pending events: all waiting events, repaints included, are handled
// before it returns. Does nothing when no host runs.
void DoEvents();

} // namespace forms
