// The phase control: read-out, arrow and the unlit region of the visible disc.

#include "app_fixture.h"

#include <cmath>
#include <string>

namespace kestavar::testing {
namespace {

std::string readout(int n) { return "Illumination " + std::to_string(n) + " %"; }

// stoi stops at the blank before the percent sign, so only the prefix has to be cut off. A caption
// without a number after the prefix makes it throw, which fails the test.
int shown_number(const std::string& caption) {
    return std::stoi(caption.substr(std::string("Illumination ").size()));
}

// The cases come in pairs around the turning points. 140 and 141 both read 100 but swap the arrow,
// while 70 to 71 and 210 to 211 step over 50.
TEST_F(AppTest, ReadOutAndArrowForTheDocumentedPhases) {
    start();
    struct Case {
        int v, number;
        bool waxing_arrow;
    } cases[] = {{0, 0, true},    {1, 0, true},     {29, 20, true},  {70, 49, true},
                 {71, 51, true},  {139, 99, true},  {140, 100, true}, {141, 100, false},
                 {210, 51, false}, {211, 49, false}, {279, 1, false},  {280, 0, false}};
    for (const Case& c : cases) {
        set_phase(c.v);
        EXPECT_EQ(form->Label3->Caption(), readout(c.number)) << "v = " << c.v;
        EXPECT_EQ(form->V(0).Visible(), c.waxing_arrow) << "v = " << c.v;
        EXPECT_EQ(form->V(1).Visible(), !c.waxing_arrow) << "v = " << c.v;
    }
}

TEST_F(AppTest, ReadOutRisesToFullAndFallsBackWithoutEverReadingFifty) {
    start();
    // The value lies below any valid reading. Phase 0 has no predecessor and is left out of the
    // comparisons.
    int previous = -1;
    for (int v = 0; v <= 280; ++v) {
        set_phase(v);
        int n = shown_number(form->Label3->Caption());
        EXPECT_NE(n, 50) << "v = " << v;
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 100);
        if (v > 0 && v <= 140) {
            EXPECT_GE(n, previous) << "v = " << v;
        }
        // The fall is compared from 142 on, so that each step has both of its phases on the waning
        // side.
        if (v > 141) {
            EXPECT_LE(n, previous) << "v = " << v;
        }
        // Exactly one arrow shows at each phase, never both and never neither.
        EXPECT_TRUE(form->V(0).Visible() != form->V(1).Visible());
        previous = n;
    }
}

// Which pixels of the disc the dark panel keeps for each phase.
TEST_F(AppTest, DarkPanelRegionFollowsThePhase) {
    start();
    // The right and bottom edges are exclusive: the left half holds columns 0 to 69, the right
    // half 70 to 139.
    const gfx::Region left_half = gfx::Region::rect(0, 0, 70, 140);
    const gfx::Region right_half = gfx::Region::rect(70, 0, 140, 140);
    const gfx::Region disc = gfx::Region::ellipse(0, 0, 140, 140);

    // The region is cut to the disc before the comparison, so this check says nothing about what
    // it covers in the corners.
    set_phase(0);
    EXPECT_EQ(dark_region().intersected(disc), disc);
    set_phase(280);
    EXPECT_EQ(dark_region().intersected(disc), disc);

    // At the quarters the region is compared whole, corners included, so it must be exactly half
    // of the square.
    set_phase(70);
    EXPECT_EQ(dark_region(), left_half);
    set_phase(210);
    EXPECT_EQ(dark_region(), right_half);

    set_phase(140);
    EXPECT_TRUE(dark_region().intersected(disc).empty());

    // On the middle row a waxing phase v keeps the columns below 140 - v dark. For 29 that is 0 to
    // 110, with 111 to 139 lit.
    set_phase(29); // the lit crescent is on the right, at most 29 px wide
    EXPECT_TRUE(dark_region().intersected(left_half) == left_half);
    EXPECT_TRUE(dark_region().contains(100, 70));
    EXPECT_FALSE(dark_region().contains(112, 70));
    EXPECT_FALSE(dark_region().contains(139, 70));
    for (int x = 70; x < 111; ++x) EXPECT_TRUE(dark_region().contains(x, 70)) << x;

    // 140 - 71 = 69, so column 68 is the last dark one and column 69 is already lit.
    set_phase(71); // the left half less a sliver at the centre line
    EXPECT_TRUE(dark_region().contains(68, 70));
    EXPECT_FALSE(dark_region().contains(69, 70));
    EXPECT_FALSE(dark_region().contains(70, 70));
    EXPECT_EQ(dark_region().intersected(right_half), gfx::Region());

    // On the waning side the dark columns start at 280 - v. For 141 that is 139, a single column.
    set_phase(141); // a sliver along the right limb
    EXPECT_TRUE(dark_region().contains(139, 70));
    EXPECT_FALSE(dark_region().contains(138, 70));
    EXPECT_TRUE(dark_region().intersected(left_half).empty());

    // 280 - 211 = 69, so the dark part reaches one column over the centre line.
    set_phase(211); // the right half and the sliver
    EXPECT_TRUE(dark_region().intersected(right_half) == right_half);
    EXPECT_TRUE(dark_region().contains(69, 70));
    EXPECT_FALSE(dark_region().contains(68, 70));
}

TEST_F(AppTest, StartupDrawsThePhaseForTwentyNine) {
    start();
    EXPECT_EQ(form->HScroll2->Value(), 29);
    EXPECT_EQ(form->HScroll2->Max(), 280);
    EXPECT_EQ(form->Label3->Caption(), readout(20));
    EXPECT_TRUE(form->V(0).Visible());
    EXPECT_FALSE(form->V(1).Visible());
    // 2100 units at 15 to a pixel are the 140 pixels of the scale, and half of that is the radius.
    EXPECT_FLOAT_EQ(form->DiscWidth, 2100);
    EXPECT_FLOAT_EQ(form->DiscHeight, 2100);
    EXPECT_DOUBLE_EQ(form->DiscScale, 140);
    EXPECT_DOUBLE_EQ(form->DiscRadius, 70);
}

TEST_F(AppTest, StartupUnderTheDefaultMaximumLooksLikeTwentyNineInTheFinalRange) {
    start();
    const gfx::Bitmap at_startup = form->framebuffer();
    const gfx::Region region_at_startup = dark_region();
    // Going to 30 and back has the picture drawn again by an ordinary update, which must match
    // what startup drew.
    set_phase(30);
    set_phase(29);
    EXPECT_EQ(dark_region(), region_at_startup);
    EXPECT_TRUE(form->framebuffer() == at_startup);
}

TEST_F(AppTest, ManyUpdatesLeaveOnlyTheRegionsWindowsOwn) {
    start();
    const int after_startup = gfx::live_region_count();
    // The remainder runs through all 281 phases about 35 times, so every shape of region is built.
    // An update that left one region behind would raise the count by 10000.
    for (int i = 0; i < 10000; ++i) form->Draw_Phase(std::int32_t(form->PicDark->hWnd()), i % 281);
    EXPECT_EQ(gfx::live_region_count(), after_startup);
    // PicDark's region and the binocular panel's are the only ones alive.
    EXPECT_EQ(after_startup, 2);
}

} // namespace
} // namespace kestavar::testing
