// What a phase value means: its quarter, the illuminated fraction, the unlit region.

#include "discs.h"
#include "phase/phase.h"

#include <gtest/gtest.h>

namespace kestavar::testing {
namespace {

const Disc disc = measured_disc();

// Phase v on the slider as start-up leaves it, running to twice the disc's scale.
Phase at(int v) {
    return Phase(v, disc, 280);
}

TEST(PhaseClass, QuartersSplitAtHalfFullAndHalf) {
    struct Case {
        int v;
        PhaseClass expected;
    } cases[] = {
        {0, PhaseClass::WaxingCrescent},   {70, PhaseClass::WaxingCrescent},
        {71, PhaseClass::WaxingGibbous},   {140, PhaseClass::WaxingGibbous},
        {141, PhaseClass::WaningGibbous},  {210, PhaseClass::WaningGibbous},
        {211, PhaseClass::WaningCrescent}, {280, PhaseClass::WaningCrescent},
        {-5, PhaseClass::WaxingCrescent},  {100000, PhaseClass::WaningCrescent},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.v).phase_class(), c.expected) << "v = " << c.v;
}

// The arrow says waxing up to full Moon itself, by the phase's quarter; the
// thumbnails turn as waning once the value passes the middle of the slider's
// range. Where the range is twice the disc's scale the two agree.
TEST(Waning, ArrowFollowsTheQuarterAndThumbnailsTheSlidersMiddle) {
    struct Case {
        int v, slider_max;
        bool arrow_waxing, thumbnails_waning;
    } cases[] = {
        {0, 280, true, false},   {140, 280, true, false},  {141, 280, false, true},
        {280, 280, false, true}, {29, 32767, true, false}, {200, 32767, false, false},
        {29, 40, true, true},    {20, 40, true, false},    {141, 281, false, true},
        {140, 279, true, true},
    };
    for (const Case& c : cases) {
        const Phase phase(c.v, disc, c.slider_max);
        EXPECT_EQ(phase.arrow_waxing(), c.arrow_waxing) << c.v << " of " << c.slider_max;
        EXPECT_EQ(phase.thumbnails_waning(), c.thumbnails_waning) << c.v << " of " << c.slider_max;
    }
}

// A gibbous Moon's lit bulge is the part of the terminator's ellipse past the
// half; a crescent has none, and nor has a quarter, whose ellipse is a line.
TEST(LitBulge, OnlyAGibbousMoonHasOne) {
    const gfx::Region left_half = gfx::Region::rect(0, 0, 70, 140);
    const gfx::Region right_half = gfx::Region::rect(70, 0, 140, 140);
    for (int v : {0, 29, 70, 210, 211, 250, 280})
        EXPECT_TRUE(at(v).lit_bulge().empty()) << v;
    for (int v : {71, 100, 139, 140, 141, 180, 209}) {
        const Phase phase = at(v);
        EXPECT_FALSE(phase.lit_bulge().empty()) << v;
        EXPECT_TRUE(phase.lit_bulge().intersected(phase.unlit()).empty()) << v;
        // It reaches into the dark half, which is otherwise all unlit.
        const gfx::Region& dark_half = v <= 140 ? left_half : right_half;
        EXPECT_EQ(phase.unlit().united(phase.lit_bulge()).intersected(dark_half), dark_half) << v;
    }
}

TEST(Illumination, DocumentedPhases) {
    struct Case {
        int v, percent;
    } cases[] = {{0, 0},    {1, 0},    {29, 20},  {70, 49},  {71, 51},  {139, 99},
                 {140, 100}, {141, 100}, {210, 51}, {211, 49}, {279, 1},  {280, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(at(c.v).illumination_percent(), c.percent) << c.v;
}

TEST(Illumination, RisesToFullAndFallsBackWithoutEverReadingFifty) {
    int previous = -1;
    for (int v = 0; v <= 280; ++v) {
        const int n = *at(v).illumination_percent();
        EXPECT_NE(n, 50) << "v = " << v;
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 100);
        if (v > 0 && v <= 140) {
            EXPECT_GE(n, previous) << "v = " << v;
        }
        if (v > 141) {
            EXPECT_LE(n, previous) << "v = " << v;
        }
        previous = n;
    }
}

TEST(Illumination, UnmeasuredDiscHasNoNumber) {
    EXPECT_FALSE(Phase(29, Disc{}, 32767).illumination_percent().has_value());
    EXPECT_FALSE(Phase().illumination_percent().has_value());
}

TEST(UnlitRegion, FollowsThePhase) {
    const gfx::Region left_half = gfx::Region::rect(0, 0, 70, 140);
    const gfx::Region right_half = gfx::Region::rect(70, 0, 140, 140);
    const gfx::Region whole = gfx::Region::ellipse(0, 0, 140, 140);
    auto unlit = [](int v) { return at(v).unlit(); };

    EXPECT_EQ(unlit(0).intersected(whole), whole);
    EXPECT_EQ(unlit(280).intersected(whole), whole);
    EXPECT_EQ(unlit(70), left_half);
    EXPECT_EQ(unlit(210), right_half);
    EXPECT_TRUE(unlit(140).intersected(whole).empty());

    // The lit crescent is on the right, at most 29 px wide.
    EXPECT_EQ(unlit(29).intersected(left_half), left_half);
    EXPECT_TRUE(unlit(29).contains(100, 70));
    EXPECT_FALSE(unlit(29).contains(112, 70));
    EXPECT_FALSE(unlit(29).contains(139, 70));
    for (int x = 70; x < 111; ++x) EXPECT_TRUE(unlit(29).contains(x, 70)) << x;

    // The left half less a sliver at the centre line.
    EXPECT_TRUE(unlit(71).contains(68, 70));
    EXPECT_FALSE(unlit(71).contains(69, 70));
    EXPECT_FALSE(unlit(71).contains(70, 70));
    EXPECT_TRUE(unlit(71).intersected(right_half).empty());

    // A sliver along the right limb.
    EXPECT_TRUE(unlit(141).contains(139, 70));
    EXPECT_FALSE(unlit(141).contains(138, 70));
    EXPECT_TRUE(unlit(141).intersected(left_half).empty());

    // The right half and the sliver.
    EXPECT_EQ(unlit(211).intersected(right_half), right_half);
    EXPECT_TRUE(unlit(211).contains(69, 70));
    EXPECT_FALSE(unlit(211).contains(68, 70));
}

TEST(UnlitRegion, PhasesFarOutsideTheRangeGiveASquareOrLess) {
    const gfx::Region square = gfx::Region::rect(0, 0, 140, 140);
    for (int v : {-100000, -1, 281, 100000, 2147483647, -2147483647 - 1})
        EXPECT_TRUE(at(v).unlit().subtracted(square).empty()) << v;
}

} // namespace
} // namespace kestavar::testing
