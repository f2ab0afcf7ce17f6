#pragma once
// The map with the binoculars: the small map that takes the mouse and the
// keyboard's point, the large map that moves behind the binocular lenses so
// that the point sits at the crosshair, the read-outs of its latitude and
// longitude, and the map's words for screen readers.

#include "app/window_events.h"
#include "app/window_state.h"
#include "platform/forms/forms.h"

namespace kestavar {

class WindowTesting;

class MapView {
  public:
    struct Controls {
        forms::Frame* crosshair_horizontal = nullptr;
        forms::Frame* crosshair_vertical = nullptr;
        forms::PictureBox* binoculars = nullptr;
        forms::PictureBox* large_map = nullptr;
        forms::Shape* lens_ground = nullptr;
        forms::PictureBox* small_map = nullptr;
        forms::Label* longitude_title = nullptr;
        forms::Label* latitude_title = nullptr;
        forms::Label* longitude_readout = nullptr;
        forms::Label* latitude_readout = nullptr;
        forms::Shape* plate = nullptr;
    };
    // `events` hears the mouse's moves and presses on the small map.
    MapView(const Controls& controls, WindowEvents events);

    // Cuts the lenses and opens the map to the keyboard, once the window stands.
    void start(const WindowState& state);
    // The small map's window, which takes its right press itself (the
    // window's menu opens anywhere else).
    forms::HWND small_map_window() const { return m_controls.small_map->hWnd(); }
    void show(const WindowState& state) {
        // Most events change one part: the other views have nothing to do.
        const Revisions& now = state.revisions;
        if (now.point != m_shown.point || now.language != m_shown.language) show_changes(state);
    }

  private:
    // Only the testing view reads them; nothing else reaches this view's controls.
    friend class WindowTesting;
    const Controls& controls() const { return m_controls; }
    void show_changes(const WindowState& state);
    void tell_middle(const WindowState& state);
    Controls m_controls;
    WindowEvents m_events;
    Revisions m_shown;
};

// Cuts the binocular lenses into the window whose handle is given, sized to
// that window as the form measures it; a handle that names no window changes
// nothing.
void cut_binocular_lenses(forms::HWND window);

} // namespace kestavar
