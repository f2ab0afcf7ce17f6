#pragma once
// The one event loop: forms::run, and the host that runs one form (its queue,
// the re-entrant yield, the held-button ticks, putting what changed on screen).

#include "platform/forms/backend.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/keyboard.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace forms {

// The whole run of a form on a window system: makes the host, runs the form's
// Load, shows the window and its first frame, then waits for input, handles it
// and presents what changed, until the form is closed.
void run(Form& form, Backend& backend);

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
    // Waits for input. While a mouse button is held, it waits no longer than
    // the next tick, takes the input that waits, and posts that tick when its
    // time has come and no release of the left button is among that input.
    void wait_for_input();
    // Composes and presents if anything changed since the last present.
    void present_if_changed();
    // Composes what changed and presents the whole frame.
    void present_now();
    // Repaints `area` (client pixels) and presents it at once (Refresh): the
    // parts of it that changed. While the form loads nothing is presented:
    // the area, and what was drawn within it, goes with the first frame.
    void present_area(const gfx::IntRect& area);
    // Runs the form's Load, before its window is shown.
    void load();
    std::size_t pending() const { return m_queue.size(); }
    static Host* current();
    // The toolkit's clock: the backend's.
    std::uint64_t now_ms() const { return m_backend.now_ms(); }

    // The control that has the keyboard focus: at first the first control
    // that takes keys (a scroll bar, or a picture the keyboard points at),
    // looking into each container before its next sibling. Tab and Shift+Tab
    // move it along that order and round; Escape takes it back to the first.
    Control* focus();

    // Whether the window system's capture should follow the toolkit's now.
    // Not while the keys point: a capture taken by a control the keys move
    // over is the toolkit's alone. The window system's would report where
    // the real pointer lies, wherever that is (X11 says so at once, as the
    // pointer "entering" the grabbing window), and that move would take the
    // control away from the keyboard's point.
    bool wants_window_capture() const;

    // See MoveKeyboardPoint (keyboard.h).
    void move_keyboard_point(HWND picture, int x, int y);

    // How deeply yields may nest before further events wait for an outer one.
    static constexpr int kMaxYieldDepth = 32;
    // How often a held mouse button lets a control repeat what it is doing
    // (the scroll bar's arrows and trough) when no other input arrives.
    static constexpr std::uint64_t kTickIntervalMs = 30;

  private:
    bool m_loading = false; // in load()
    bool release_waiting() const;
    void dispatch(const Event& e);
    void dispatch_mouse(const Event& e);
    Control* mouse_target(int x, int y);
    void key_down(const Event& e);
    void set_focus(Control* c);
    KeyboardPoint& point_of(Control& picture);
    void point_with_keys(Control& picture, const Event& e);
    void to_popup(Popup& popup, const Event& e);
    Form& m_form;
    Backend& m_backend;
    std::deque<Event> m_queue;
    int m_depth = 0;
    bool m_close_requested = false;
    Host* m_previous = nullptr;
    int m_buttons = 0;        // buttons held now
    HWND m_press_capture = 0; // capture taken by a press, released with the last button
    HWND m_held = 0;          // the control the left button was pressed on, while it ticks
    HWND m_right_press = 0;   // the control the right button was pressed on, until it comes up
    int m_popup_buttons = 0;  // buttons pressed while a popup was shown, until they come up
    std::uint64_t m_last_tick_ms = 0;
    HWND m_focus = 0; // 0 until the focus first moves: the first in the order
    std::map<HWND, KeyboardPoint> m_points;
    bool m_keys_point = false; // the last mouse event was made by the keys
    std::vector<gfx::IntRect> m_composed; // kept from one present to the next
};

// The window that has the keyboard focus in the running host's form (0 when
// no host runs or no control takes keys).
HWND GetFocus();

// Full screen and back, as F11 does, in the running host's window system;
// whether the window is full screen. Nothing, and false, when no host runs.
void ToggleFullScreen();
bool FullScreen();

// Yields to pending events: all waiting events, repaints included, are handled
// before it returns. Does nothing when no host runs.
void DoEvents();

} // namespace forms
