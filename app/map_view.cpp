// The map on screen: the magnifier and read-outs that follow the mouse, and
// the month strip that a press fills.

#include "app/moon_window.h"

#include "app/month_caption.h"
#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/turn.h"
#include "platform/system/services.h"

namespace kestavar {

using namespace gfx;

void MoonWindow::on_map_hover(float x, float y) {
    const MapLayout layout{small_map->Width(),          small_map->Height(),
                           large_map->Width(),          large_map->Height(),
                           crosshair_vertical->Left(), crosshair_horizontal->Top()};
    const Magnified magnified = magnify(layout, x, y);
    large_map->SetLeft(magnified.left);
    large_map->SetTop(magnified.top);
    // Over the map the small map keeps the mouse even when it strays beyond.
    if (magnified.over_map) {
        large_map->SetVisible(true);
        forms::SetCapture(small_map->hWnd());
    } else {
        large_map->SetVisible(false);
        forms::ReleaseCapture();
    }

    if (const auto latitude = latitude_caption(y, small_map->Height()))
        latitude_readout->SetCaption(*latitude);
    longitude_readout->SetCaption(longitude_caption(
        x, small_map->Width(), decimal_separator(sys::services(), longitude_readout->GetFont())));
}

void MoonWindow::on_map_press(float y) {
    wipe_around_disc(m_phase_image.image(), m_disc);

    // Waiting input runs first, a phase change included: the strip then shows
    // the phase as it is after the yield.
    forms::DoEvents();

    const std::string separator = decimal_separator(sys::services(), slot_angles(0).GetFont());
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const SlotTurn turn = strip_slot_turn(y, slot, waning());
        slot_angles(slot).SetCaption(slot_caption(turn, separator));
        draw_turned_thumbnail(m_phase_image.image(), turn.turn, m_disc, month_strip->hDC(),
                              kSlotWidth * slot, 0, kSlotWidth);
        month_strip->Refresh();
    }
}

} // namespace kestavar
