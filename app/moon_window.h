#pragma once
// The program's one window: the phase on the left, the seven latitudes on the
// right, the twelve-month strip across the middle and the binoculars below.
//
// It holds one WindowState and three views. Each event goes one way: the
// view whose control heard it hands it here, the state changes, and every
// view shows the state (each redraws only the parts whose revision moved).

#include "app/latitudes_view.h"
#include "app/map_view.h"
#include "app/options.h"
#include "app/phase_view.h"
#include "app/window_menu.h"
#include "app/window_state.h"
#include "platform/forms/forms.h"

#include <optional>

namespace kestavar {

class WindowTesting;

class MoonWindow : public forms::Form {
  public:
    MoonWindow();

    const WindowState& state() const { return m_state; }

    // The window's own menu (right click, Shift+F10, the Menu key), which
    // other parts of the window add their items to.
    WindowMenu& menu() { return *m_menu; }

    // What a teacher's link or shortcut asks the window to open with
    // (app/options.h), set before it runs and shown at the end of start-up:
    // the phase, then the twelve months at a latitude as a press there
    // draws them, then the point in the binoculars and read-outs as the
    // mouse leaves them when it has moved there and gone, with no capture
    // held and no focus mark; the keys' point starts there too.
    void open_with(const Opening& opening) { m_opening = opening; }
    // The window as a link carries it: the phase, the point the read-outs
    // show (once they show one), the latitude pressed (once pressed) and
    // the language chosen.
    Opening now_as_opening() const;

    // The menu's "Save picture": the window's pixels as a PNG file in the
    // user's pictures folder (app/window_picture.h), and a note that says where.
    void save_picture();

  private:
    friend class WindowTesting;
    friend class WindowEvents;

    // Start-up, before the window is first shown: every view shows the state
    // the window opens with, and the map opens to the keyboard.
    void start();

    // The events, in the state's units (pixels of the small map).
    void on_phase(int value);
    void on_map_move(double column, double row);
    void on_map_press(double row);
    // A language chosen in the window's menu.
    void on_language();

    void show();
    void show_opening();

    struct Views {
        PhaseView phase;
        MapView map;
        LatitudesView latitudes;
    };
    // Makes the window's controls from the layout tables, in the order that
    // stacks them, and hands each view its own.
    static Views make_views(MoonWindow& window);

    WindowState m_state;
    Views m_views;
    std::optional<WindowMenu> m_menu; // made once the small map is
    Opening m_opening;
};

} // namespace kestavar
