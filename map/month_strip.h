#pragma once
// The twelve-month strip: for the latitude of the row pressed on the map, how
// far the phase image is turned in each month, and the angle its caption shows.

#include <array>
#include <cstdint>
#include <string>

namespace kestavar {

constexpr int kMonthSlots = 12;
constexpr int kSlotWidth = 80; // pixels, one slot per month, January at the left

// The turn of slot i (month i + 1) for a press on row y of the small map, in
// its pixels: one pixel to the degree from the North pole, so the row is the
// colatitude.
struct SlotTurn {
    double angle = 0;      // degrees, before rounding
    double shown = 0;      // what the caption shows, before rounding to two places
    std::int32_t turn = 0; // what the image is turned by
};
SlotTurn strip_slot_turn(double y, int slot, bool waning);

// The twelve months' turns for a press on row y, January first.
using MonthTurns = std::array<SlotTurn, kMonthSlots>;
MonthTurns month_turns(double y, bool waning);

// "78.25", "-6,5": the shown angle to two places, in the locale's notation.
std::string slot_angle(const SlotTurn& turn, const std::string& decimal_separator);

} // namespace kestavar
