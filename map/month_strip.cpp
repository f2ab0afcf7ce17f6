// A row's latitude sets the base angle (one pixel of the small map is one
// degree) and the month the seasonal term of up to 23.5°. Waxing, the angle
// is taken from a whole turn and the caption shows what is left.

#include "map/month_strip.h"

#include "map/number_format.h"
#include "phase/disc.h"
#include "platform/gfx/gdi.h"

#include <cmath>

namespace kestavar {

SlotTurn strip_slot_turn(float y, int slot, bool waning) {
    const double s = std::sin(kPi * (slot + 1) / 6);
    const double c = double(y) / 15;
    SlotTurn turn;
    // The same turn as the latitude panel's box for that distance from the
    // pole: the latitude's base with the seasonal term of the sky.
    if (waning) {
        turn.angle = c - 23.5 * s;
        turn.shown = turn.angle;
    } else {
        turn.angle = 360 - c - 23.5 * s;
        turn.shown = 360 - turn.angle;
    }
    turn.turn = gfx::round_to_i32(turn.angle);
    return turn;
}

std::string slot_caption(const SlotTurn& turn, const std::string& decimal_separator) {
    return "Degree " + format_double(round_places(turn.shown, 2), decimal_separator);
}

} // namespace kestavar
