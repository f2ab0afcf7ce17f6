// The map on screen: the magnifier and read-outs that follow the mouse, the
// month strip that a press fills, and the binocular panel's shape.

#include "app/moon_window.h"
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
    const float column = float(to_pixels(x)), row = float(to_pixels(y));
    const MapLayout layout{
        to_pixels(small_map->Width()),         to_pixels(small_map->Height()),
        to_pixels(large_map->Width()),         to_pixels(large_map->Height()),
        to_pixels(crosshair_vertical->Left()), to_pixels(crosshair_horizontal->Top())};
    const Magnified magnified = magnify(layout, column, row);
    large_map->SetLeft(to_twips(magnified.left));
    large_map->SetTop(to_twips(magnified.top));
    // Over the map the small map keeps the mouse even when it strays beyond.
    if (magnified.over_map) {
        large_map->SetVisible(true);
        forms::SetCapture(small_map->hWnd());
    } else {
        large_map->SetVisible(false);
        forms::ReleaseCapture();
    }

    if (const auto latitude = latitude_caption(row, to_pixels(small_map->Height())))
        latitude_readout->SetCaption(*latitude);
    const std::string separator = decimal_separator(sys::services(), longitude_readout->GetFont());
    longitude_readout->SetCaption(
        longitude_caption(column, to_pixels(small_map->Width()), separator));
    tell_point(column, row, magnified.over_map, separator);
}

void MoonWindow::on_map_press(float y) {
    wipe_around_disc(m_phase_image.image(), m_disc);

    // Waiting input runs first, a phase change included: the strip then shows
    // the phase as it is after the yield.
    forms::DoEvents();

    const std::string separator = decimal_separator(sys::services(), slot_angles(0).GetFont());
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const SlotTurn turn = strip_slot_turn(to_pixels(y), slot, waning());
        slot_angles(slot).SetCaption(slot_caption(turn, separator));
        draw_turned_thumbnail(m_phase_image.image(), turn.turn, m_disc, month_strip->hDC(),
                              kSlotWidth * slot, 0, kSlotWidth);
        month_strip->Refresh();
    }
    tell_months(float(to_pixels(y)), separator);
}

void cut_binocular_lenses(forms::HWND window) {
    const forms::Control* panel = forms::control_of(window);
    if (!panel) return;
    const gfx::Region shape =
        binocular_shape(to_pixels(panel->Width()), to_pixels(panel->Height()));
    forms::SetWindowRgn(window, create_region(shape), TRUE);
}

} // namespace kestavar
