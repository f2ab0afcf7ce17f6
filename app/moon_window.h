#pragma once
// The program's one window: the phase on the left, the seven latitudes on the
// right, the twelve-month strip across the middle and the binoculars below.
// It wires its controls to the phase model (phase/) and the map model (map/).

#include "app/control_array.h"
#include "app/window_menu.h"
#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/disc.h"
#include "phase/phase.h"
#include "phase/phase_image.h"
#include "phase/tilt.h"
#include "phase/turn.h"
#include "platform/forms/forms.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kestavar {

using forms::Frame;
using forms::HScrollBar;
using forms::Image;
using forms::Label;
using forms::PictureBox;
using forms::Shape;

// The window's controls, front to back within each container. They are the
// window's own; tests, the fuzzer and the benchmarks read them through
// app/moon_window_testing.h.
struct MoonWindowControls {
    // Placed directly in the window.
    Frame* crosshair_horizontal = nullptr;
    Frame* crosshair_vertical = nullptr;
    PictureBox* binoculars = nullptr;
    Frame* upper_area = nullptr;
    PictureBox* large_map = nullptr;
    Shape* lens_ground = nullptr;

    // The upper area: the phase, the small map, the month strip, the latitudes.
    HScrollBar* phase_slider = nullptr;
    PictureBox* shadow_disc = nullptr;
    PictureBox* small_map = nullptr;
    PictureBox* month_strip = nullptr;
    PictureBox* latitude_panel = nullptr;
    PictureBox* lit_disc = nullptr;
    Image* waning_arrow = nullptr;
    Label* illumination_readout = nullptr;
    Image* waxing_arrow = nullptr;
    Shape* phase_frame = nullptr;

    // The binocular panel's read-outs over a black rounded plate.
    Label* longitude_title = nullptr;
    Label* latitude_title = nullptr;
    Label* longitude_readout = nullptr;
    Label* latitude_readout = nullptr;
    Shape* binocular_plate = nullptr;

    // The month strip: an angle and a month name under each slot.
    ControlArray<Label> slot_angles;
    ControlArray<Label> month_names;

    // The latitude panel: a note, a frame, and for each latitude a box whose
    // top-left corner takes the thumbnail, a caption and a picture, two of the
    // pictures on a backing.
    struct LatitudeControls {
        Shape* box = nullptr;
        Label* caption = nullptr;
        Image* picture = nullptr;
        Shape* backing = nullptr; // none for most
    };
    std::array<LatitudeControls, kLatitudeCount> latitudes;
    const LatitudeControls& latitude(Latitude l) const { return latitudes[std::size_t(l)]; }
    LatitudeControls& latitude(Latitude l) { return latitudes[std::size_t(l)]; }
    Label* latitude_note = nullptr;
    Shape* latitude_frame = nullptr;
};

class MoonWindow : public forms::Form {
  public:
    MoonWindow();

    // Start-up, before the window is first shown: measures the disc, shows the
    // first phase, sets the slider's range, lays out the month strip and cuts
    // the binocular lenses.
    void start();

    // The slider moved: its value becomes the window's phase, which the disc,
    // the read-out, the arrows, the phase image, the latitude panel and the
    // words then show.
    void on_phase_change();
    // Makes phase v the window's phase and shows it on the disc, the read-out,
    // the arrows and the phase image.
    void show_phase(std::int32_t v);
    void draw_latitude_panel();

    // The mouse over the small map moves the large map under the binoculars
    // and updates the read-outs; a press fills the month strip. Positions are
    // in the small map's twips, as its events carry them.
    void on_map_hover(float x, float y);
    void on_map_press(float y);

    const Disc& disc() const { return m_disc; }
    const Phase& phase() const { return m_phase; }
    const PhaseImage& phase_image() const { return m_phase_image; }

    // The window's own menu (right click, Shift+F10, the Menu key), which
    // other parts of the window add their items to.
    WindowMenu& menu() { return *m_menu; }

  private:
    friend const MoonWindowControls& controls_of(const MoonWindow& window);

    void build_controls();

    // The strip's twelve captions and thumbnails for a press on `row` (the
    // small map's pixels) at the window's phase, turned from `image`; a
    // repaint after each slot when `slot_by_slot`, else one at the end.
    MonthTurns fill_month_strip(const gfx::Bitmap& image, double row, bool slot_by_slot);
    // After a phase change: the strip as a press at the latitude last pressed
    // would draw it now. Nothing before the first press.
    void follow_phase_in_month_strip();
    std::optional<double> m_pressed_row; // the small map's row last pressed, in pixels
    WipedPhaseImage m_strip_image;       // the phase image with its surround wiped, for the strip

    // The map's keyboard point, and the window in words for screen readers
    // (app/words.cpp): the controls' names, and words that follow the phase,
    // the point on the map and a press.
    void open_to_the_keyboard();
    void tell_phase(bool announce);
    // `separator` is the decimal separator the read-outs and captions show.
    void tell_point(const MapPoint& point, bool over_map, const std::string& separator);
    void tell_months(const std::optional<MapLatitude>& latitude, const MonthTurns& months,
                     const std::string& separator);
    bool m_started = false;
    // The locale's month names, read once at start-up: the strip's captions
    // and the words of a press are made from them.
    std::array<std::string, 12> m_month_words;

    MoonWindowControls m_controls;
    Disc m_disc;
    Phase m_phase;
    PhaseImage m_phase_image;
    // The latitudes' and the strip's thumbnails, with the turns they drew last kept.
    ThumbnailTurns m_thumbnail_turns;
    std::optional<WindowMenu> m_menu; // made once the small map is
};

// Cuts the binocular lenses into the window whose handle is given, sized to
// that window as the form measures it; a handle that names no window changes
// nothing.
void cut_binocular_lenses(forms::HWND window);

} // namespace kestavar
