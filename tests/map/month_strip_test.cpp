// How far each month's slot turns the phase image.

#include "map/month_strip.h"
#include "phase/tilt.h"

#include <gtest/gtest.h>

#include <array>

namespace kestavar::testing {
namespace {

// Row y stands for latitude 90 - y, so 90 is the equator and 30 is sixty north. Against the
// equator's turns the waxing ones gain the latitude and the waning ones lose it: slot 0 goes from
// 258 to 318 and from 78 to 18.
TEST(StripSlotTurn, EquatorAndSixtyNorth) {
    // Ties go to the even neighbour: 246.5 -> 246, 66.5 -> 66, 113.5 -> 114.
    const std::array<int, 12> equator_waxing = {258, 250, 246, 250, 258, 270,
                                                282, 290, 294, 290, 282, 270};
    const std::array<int, 12> equator_waning = {78, 70, 66, 70, 78, 90,
                                                102, 110, 114, 110, 102, 90};
    const std::array<int, 12> north60_waxing = {318, 310, 306, 310, 318, 330,
                                                342, 350, 354, 350, 342, 330};
    const std::array<int, 12> north60_waning = {18, 10, 6, 10, 18, 30,
                                                42, 50, 54, 50, 42, 30};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(strip_slot_turn(90, i, false).turn, equator_waxing[i]) << i;
        EXPECT_EQ(strip_slot_turn(90, i, true).turn, equator_waning[i]) << i;
        EXPECT_EQ(strip_slot_turn(30, i, false).turn, north60_waxing[i]) << i;
        EXPECT_EQ(strip_slot_turn(30, i, true).turn, north60_waning[i]) << i;
    }
}

// Turns are not wrapped into 0 to 359: at latitude 90, slot 5 waxing gives 270 + 90 = 360 and slot
// 0 waning 78 - 90 = -12. Row 179 is latitude -89, so slot 6 gives 282 - 89 = 193 waxing and 102 +
// 89 = 191 waning.
TEST(StripSlotTurn, TopAndBottomRows) {
    struct Case {
        double y;
        int slot;
        bool waning;
        int turn;
    } cases[] = {
        {0, 0, false, 348},    {0, 2, false, 336}, {0, 5, false, 360}, {0, 11, false, 360},
        {0, 0, true, -12},     {0, 2, true, -24},  {0, 5, true, 0},    {0, 11, true, 0},
        {179, 6, false, 193}, {179, 6, true, 191},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip_slot_turn(c.y, c.slot, c.waning).turn, c.turn)
            << c.y << "/" << c.slot << "/" << c.waning;
}

TEST(StripSlotTurn, AgreesWithTheLatitudePanelAtItsSevenLatitudes) {
    // A press on the row of a panel's latitude shows, in each month, the same
    // turn as that latitude's box.
    for (int i = 0; i < kLatitudeCount; ++i)
        for (int slot = 0; slot < 12; ++slot)
            for (bool waning : {false, true})
                EXPECT_EQ(strip_slot_turn(colatitude(Latitude(i)), slot, waning).turn,
                          latitude_turn(Latitude(i), slot + 1, waning))
                    << "latitude " << i << ", month " << slot + 1 << ", waning " << waning;
}

} // namespace
} // namespace kestavar::testing
