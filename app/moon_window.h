#pragma once
// The program's one window: the phase on the left, the seven latitudes on the
// right, the twelve-month strip across the middle and the binoculars below.
//
// It holds one WindowState and three views. Each event goes one way: the
// view whose control heard it hands it here, the state changes, and every
// view shows the state (each redraws only the parts whose revision moved).

#include "app/latitudes_view.h"
#include "app/map_view.h"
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
};

} // namespace kestavar
