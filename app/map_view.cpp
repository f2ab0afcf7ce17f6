// The map on screen: the magnifier and read-outs that follow the mouse, the
// month strip that a press fills, and the binocular panel's shape.

#include "app/moon_window.h"
#include "app/catalogue.h"
#include "app/month_caption.h"
#include "app/twips.h"

#include "map/binoculars.h"
#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/turn.h"
#include "platform/system/services.h"

namespace kestavar {

using namespace gfx;

void MoonWindow::on_map_hover(float x, float y) {
    const MoonWindowControls& c = m_controls;
    const float column = float(to_pixels(x)), row = float(to_pixels(y));
    const double map_width = to_pixels(c.small_map->Width());
    const double map_height = to_pixels(c.small_map->Height());
    const MapLayout layout{map_width,
                           map_height,
                           to_pixels(c.large_map->Width()),
                           to_pixels(c.large_map->Height()),
                           to_pixels(c.crosshair_vertical->Left()),
                           to_pixels(c.crosshair_horizontal->Top())};
    // Whether the pointer is on the map decides the capture; what the
    // binoculars and the read-outs show is always a point of the map: beyond
    // it, the nearest point of its edge.
    const bool over_map = magnify(layout, column, row).over_map;
    const MapPosition shown = nearest_on_map(column, row, map_width, map_height);
    const Magnified magnified = magnify(layout, shown.x, shown.y);
    // In one step: the map's old and new places are each marked for repainting once.
    c.large_map->Move(to_twips(magnified.left), to_twips(magnified.top));
    c.large_map->SetVisible(magnified.over_map);
    // Over the map the small map keeps the mouse even when it strays beyond.
    if (over_map)
        forms::SetCapture(c.small_map->hWnd());
    else
        forms::ReleaseCapture();

    const MapPoint point = map_point(shown.x, shown.y, map_width, map_height);
    if (point.latitude) c.latitude_readout->SetCaption(latitude_caption(words(), *point.latitude));
    const std::string separator =
        decimal_separator(sys::services(), c.longitude_readout->GetFont());
    c.longitude_readout->SetCaption(longitude_caption(words(), point.longitude, separator));
    tell_point(point, magnified.over_map, separator);
}

void MoonWindow::on_map_press(float y) {
    const MoonWindowControls& c = m_controls;
    m_phase_image.wipe_around_disc(m_disc);

    // Waiting input runs first, a phase change included: the strip then shows
    // the phase as it is after the yield.
    forms::DoEvents();

    const double row = to_pixels(y);
    const std::string separator = decimal_separator(sys::services(), c.slot_angles(0).GetFont());
    const MonthTurns turns = fill_month_strip(m_phase_image.image(), row, true);
    // From now on the strip follows the phase at this latitude.
    m_pressed_row = row;
    tell_months(map_latitude(float(row), to_pixels(c.small_map->Height())), turns, separator);
}

MonthTurns MoonWindow::fill_month_strip(const gfx::Bitmap& image, double row, bool slot_by_slot) {
    const MoonWindowControls& c = m_controls;
    const std::string separator = decimal_separator(sys::services(), c.slot_angles(0).GetFont());
    const MonthTurns turns = month_turns(row, m_phase.thumbnails_waning());
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const SlotTurn& turn = turns[std::size_t(slot)];
        c.slot_angles(slot).SetCaption(slot_caption(words(), turn, separator));
        m_thumbnail_turns.draw(image, turn.turn, m_disc, c.month_strip->hDC(), kSlotWidth * slot,
                               0, kSlotWidth);
        if (slot_by_slot) c.month_strip->Refresh();
    }
    if (!slot_by_slot) c.month_strip->Refresh();
    return turns;
}

void MoonWindow::follow_phase_in_month_strip() {
    // Until the first press the strip stays as it starts.
    if (!m_pressed_row) return;
    // The strip is what a press at the latitude would draw now: the disc
    // alone, its surround left out, on the same slots. The press's cyan
    // surround lies on a copy, so the phase image keeps none, and nothing
    // yields: the refill belongs to the phase change.
    fill_month_strip(m_strip_image.of(m_phase_image.image(), m_disc), *m_pressed_row, false);
}

void cut_binocular_lenses(forms::HWND window) {
    const forms::Control* panel = forms::control_of(window);
    if (!panel) return;
    const gfx::Region shape =
        binocular_shape(to_pixels(panel->Width()), to_pixels(panel->Height()));
    forms::SetWindowRgn(window, create_region(shape), TRUE);
}

} // namespace kestavar
