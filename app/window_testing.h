#pragma once
// The one testing view of the window, for the tests, the fuzzer, the soak run
// and the benchmarks. It reads the state and the controls, never changes a
// control itself, and drives the window only as its input would: a value
// given to the slider, an event on the small map, a phase value from the
// fuzzer, each going through the window's events to its state and its views.
// The program never includes it.

#include "app/moon_window.h"

namespace kestavar {

class WindowTesting {
  public:
    explicit WindowTesting(MoonWindow& window) : m_window(window) {}

    const WindowState& state() const { return m_window.m_state; }
    const PhaseImage& phase_image() const { return m_window.m_views.latitudes.phase_image(); }

    // The controls, to read.
    const forms::HScrollBar& slider() const { return *phase().slider; }
    const forms::PictureBox& shadow_disc() const { return *phase().shadow_disc; }
    const forms::PictureBox& lit_disc() const { return *phase().lit_disc; }
    const forms::Image& waxing_arrow() const { return *phase().waxing_arrow; }
    const forms::Image& waning_arrow() const { return *phase().waning_arrow; }
    const forms::Label& illumination_readout() const { return *phase().illumination_readout; }
    const forms::PictureBox& small_map() const { return *map().small_map; }
    const forms::PictureBox& large_map() const { return *map().large_map; }
    const forms::PictureBox& binoculars() const { return *map().binoculars; }
    const forms::Label& latitude_readout() const { return *map().latitude_readout; }
    const forms::Label& longitude_readout() const { return *map().longitude_readout; }
    const forms::PictureBox& strip() const { return *latitudes().strip; }
    const forms::Label& slot_angle(int slot) const { return latitudes().slot_angles(slot); }
    const forms::Label& month_name(int slot) const { return latitudes().month_names(slot); }
    bool has_month_name(int slot) const { return latitudes().month_names.has(slot); }
    const forms::PictureBox& latitude_panel() const { return *latitudes().panel; }
    struct Row {
        const forms::Shape* box;
        const forms::Label* caption;
        const forms::Image* picture;
        const forms::Shape* backing; // none for most
    };
    Row latitude(Latitude l) const {
        const LatitudesView::Row& r = latitudes().row(l);
        return {r.box, r.caption, r.picture, r.backing};
    }

    // The slider moved to `v`, as code moving it does: it raises its events.
    void slide_to(int v) { phase().slider->SetValue(v); }
    // Small-map events as the toolkit delivers them: x, y in the map's pixels.
    void move_on_map(double x, double y) { map().small_map->MouseMove(0, 0, x, y); }
    void press_on_map(double x, double y) {
        map().small_map->MouseDown(forms::vbLeftButton, 0, x, y);
    }
    // Any phase value at all, in range or not, as the fuzzer feeds it.
    void show_phase(int v) const { m_window.on_phase(v); }

  private:
    const PhaseView::Controls& phase() const { return m_window.m_views.phase.controls(); }
    const MapView::Controls& map() const { return m_window.m_views.map.controls(); }
    const LatitudesView::Controls& latitudes() const {
        return m_window.m_views.latitudes.controls();
    }

    MoonWindow& m_window;
};

} // namespace kestavar
