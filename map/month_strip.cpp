// The slot's turn is the crescent's tilt at the row's colatitude in the
// slot's month. The caption shows how far the lit side points below the
// horizontal: the turn itself while waning (the image is lit on the left),
// and what the turn leaves of a whole turn while waxing (lit on the right).

#include "map/month_strip.h"

#include "map/number_format.h"
#include "phase/tilt.h"
#include "platform/gfx/gdi.h"

namespace kestavar {

SlotTurn strip_slot_turn(double y, int slot, bool waning) {
    SlotTurn turn;
    turn.angle = crescent_tilt(y, slot + 1, waning);
    turn.shown = waning ? turn.angle : 360 - turn.angle;
    turn.turn = gfx::round_to_i32(turn.angle);
    return turn;
}

MonthTurns month_turns(double y, bool waning) {
    MonthTurns turns;
    for (int slot = 0; slot < kMonthSlots; ++slot)
        turns[std::size_t(slot)] = strip_slot_turn(y, slot, waning);
    return turns;
}

std::string slot_angle(const SlotTurn& turn, const std::string& decimal_separator) {
    return format_double(round_places(turn.shown, 2), decimal_separator);
}

} // namespace kestavar
