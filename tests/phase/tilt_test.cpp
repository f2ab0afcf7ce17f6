// How far a crescent is tilted: the one tilt that the latitude panel and the
// month strip both show.

#include "phase/tilt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kestavar::testing {
namespace {

// The expected values follow 360 - colatitude - 23.5 sin(30° month) when waxing and colatitude -
// 23.5 sin(30° month) when waning. At colatitude 30 in March the sine is 1, which gives 306.5 and
// 6.5.
TEST(CrescentTilt, KnownSkies) {
    // Waxing, the lit side points (360 - tilt) below the horizontal on the
    // right; waning, (tilt) below it on the left.
    struct Case {
        // Degrees from the North Pole, so 150 is 60° S.
        double colatitude;
        int month;
        bool waning;
        // Degrees before any rounding; the whole-number turns are tested further down.
        double tilt;
        const char* sky;
    } cases[] = {
        {30, 3, false, 306.5, "60° N, March evening: 53.5° below, lying on its back"},
        {30, 9, false, 353.5, "60° N, September evening: 6.5° below, nearly upright"},
        {30, 9, true, 53.5, "60° N, September morning: as steep as the March evening"},
        {30, 3, true, 6.5, "60° N, March morning: nearly upright"},
        {90, 3, false, 246.5, "Equator, March evening: leaning 23.5° one way"},
        {90, 9, false, 293.5, "Equator, September evening: 23.5° the other way"},
        {0, 3, false, 336.5, "North pole: level with the horizon but for the season"},
        {0, 3, true, -23.5, "North pole, March morning: not reduced to one turn"},
        {150, 3, false, 186.5, "60° S, March evening: nearly upright, autumn there"},
        {150, 9, false, 233.5, "60° S, September evening: lying on its back, spring there"},
        {180, 9, true, 203.5, "South pole, September morning"},
        {90, 1, false, 258.25, "Equator, January: half the axial tilt"},
        {90, 6, false, 270, "Equator, June: no seasonal term"},
        {90, 12, true, 90, "Equator, December morning: no seasonal term"},
    };
    // The tolerance absorbs floating-point error in the sine, as in January's 11.75. The sky text
    // only labels a failure.
    for (const Case& c : cases)
        EXPECT_NEAR(crescent_tilt(c.colatitude, c.month, c.waning), c.tilt, 1e-9) << c.sky;
}

// Six months flip the sign of the seasonal sine, and waxing and waning take that term with
// opposite signs, so the two angles meet. For colatitude 30 and month 3, 360 - 306.5 = 53.5, the
// same as waning in month 9. Stopping at month 6 keeps month + 6 within the year.
TEST(CrescentTilt, EveningCrescentLiesAsTheMorningOneHalfAYearLater) {
    for (double colatitude : {0.0, 17.0, 30.0, 90.0, 123.5, 180.0})
        for (int month = 1; month <= 6; ++month) {
            const double evening_below = 360 - crescent_tilt(colatitude, month, false);
            const double morning_below = crescent_tilt(colatitude, month + 6, true);
            EXPECT_NEAR(evening_below, morning_below, 1e-9) << colatitude << "/" << month;
        }
}

// At the Equator a waning tilt is 90 plus the season's share, so taking 90 away leaves that share
// alone.
TEST(CrescentTilt, SeasonNeverLeansMoreThanTheAxialTilt) {
    for (int month = 1; month <= 12; ++month) {
        const double season = crescent_tilt(90, month, true) - 90;
        EXPECT_LE(std::abs(season), kAxialTilt + 1e-12) << month;
    }
    // September reaches the full axial tilt, 113.5 - 90 = 23.5. The loop's upper bound alone would
    // also pass if there were no seasonal term at all.
    EXPECT_DOUBLE_EQ(crescent_tilt(90, 9, true) - 90, kAxialTilt);
}

// The tests below cast 0 to 6 to Latitude and expect 30° per step, so the enumerators must run
// from north to south without gaps.
TEST(Latitude, ThirtyDegreesApartFromPoleToPole) {
    EXPECT_EQ(colatitude(Latitude::NorthPole), 0);
    EXPECT_EQ(colatitude(Latitude::North60), 30);
    EXPECT_EQ(colatitude(Latitude::Equator), 90);
    EXPECT_EQ(colatitude(Latitude::South30), 120);
    EXPECT_EQ(colatitude(Latitude::SouthPole), 180);
}

using Turns = std::array<int, kLatitudeCount>;

// Collects one month's turns from the North Pole at index 0 to the South Pole at index 6, so that
// a whole panel compares as one array.
Turns panel_turns(int month, bool waning) {
    Turns a{};
    for (int i = 0; i < kLatitudeCount; ++i)
        a[i] = latitude_turn(Latitude(i), month, waning);
    return a;
}

// Each step south takes 30 from a waxing turn and adds 30 to a waning one, so the two lists meet
// at the South Pole. Turns may pass 360 or drop below 0: September's waxing North Pole is 383.5,
// rounded to 384, and March's waning one is -23.5, rounded to -24.
TEST(LatitudeTurn, MonthsAgainstTheSeasons) {
    struct Case {
        int month;
        Turns waxing, waning;
    } cases[] = {
        // March: the evening crescent lies furthest on its back in the north.
        {3, {336, 306, 276, 246, 216, 186, 156}, {-24, 6, 36, 66, 96, 126, 156}},
        // September: it stands up.
        {9, {384, 354, 324, 294, 264, 234, 204}, {24, 54, 84, 114, 144, 174, 204}},
        {1, {348, 318, 288, 258, 228, 198, 168}, {-12, 18, 48, 78, 108, 138, 168}},
        {6, {360, 330, 300, 270, 240, 210, 180}, {0, 30, 60, 90, 120, 150, 180}},
        {12, {360, 330, 300, 270, 240, 210, 180}, {0, 30, 60, 90, 120, 150, 180}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel_turns(c.month, false), c.waxing) << "month " << c.month;
        EXPECT_EQ(panel_turns(c.month, true), c.waning) << "month " << c.month;
    }
}

// Rounding the seasonal term on its own gives the same result as rounding the whole tilt only
// because each base is a multiple of 30 and therefore even, which leaves ties going the same way.
// For March at 60° N, 330 - 23.5 = 306.5 rounds to 306, and 330 - 24 is 306 too. An odd base would
// break this shortcut.
TEST(LatitudeTurn, SeasonalTermForEveryMonth) {
    // -23.5 sin(30° m), rounded with halves to even: -11.75 -> -12, -20.35 -> -20, -23.5 -> -24.
    const int added[12] = {-12, -20, -24, -20, -12, 0, 12, 20, 24, 20, 12, 0};
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < kLatitudeCount; ++i) {
            // Months count from 1 and the table from 0, hence m - 1. The same signed entry is
            // added for waxing and waning; only the base differs.
            EXPECT_EQ(latitude_turn(Latitude(i), m, false), 360 - 30 * i + added[m - 1])
                << m << "/" << i;
            EXPECT_EQ(latitude_turn(Latitude(i), m, true), 30 * i + added[m - 1]) << m << "/" << i;
        }
}

} // namespace
} // namespace kestavar::testing
