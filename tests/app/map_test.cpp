// The map explorer: read-outs, the magnifier, the binocular panel.

#include "app_fixture.h"

namespace kestavar::testing {
namespace {

// Positions are in twips, 15 to a pixel, so the map is 5400 by 2700. The large map sits at Left =
// 7260 - 6x and Top = 7620 - 6y: x = 1500 gives -1740. It shows only strictly inside the map, so
// 15 and 5385 show it but 0 and 5400 do not. The read-outs keep counting past the edge, up to 181°
// W at x = -15.
TEST_F(AppTest, MagnifierAndReadOutsFollowTheMouse) {
    start();
    struct Case {
        float x, y;
        double left, top;
        bool shown;
        const char* latitude;
        const char* longitude;
    } cases[] = {
        {0, 0, 7260, 7620, false, "90° NB", "180° W"},
        {15, 15, 7170, 7530, true, "89° NB", "179° W"},
        {1500, 675, -1740, 3570, true, "45° NB", "80° W"},
        {2400, 900, -7140, 2220, true, "30° NB", "20° W"},
        {2685, 1335, -8850, -390, true, "1° NB", "1° W"},
        {2700, 1350, -8940, -480, true, "Equator", "0° E"},
        {2715, 1365, -9030, -570, true, "1° SB", "1° E"},
        {4800, 2250, -21540, -5880, true, "60° SB", "140° E"},
        {5385, 2685, -25050, -8490, true, "89° SB", "179° E"},
        {5400, 1350, -25140, -480, false, "Equator", "180° E"},
        {-15, -15, 7350, 7710, false, "91° NB", "181° W"},
        {2700, 2700, -8940, -8580, false, "90° SB", "0° E"},
    };
    for (const Case& c : cases) {
        move_on_map(c.x, c.y);
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_DOUBLE_EQ(form->Picture1->Left(), c.left);
        EXPECT_DOUBLE_EQ(form->Picture1->Top(), c.top);
        EXPECT_EQ(form->Picture1->Visible(), c.shown);
        // Capture goes with visibility: the small map holds the mouse exactly while the magnifier
        // is shown, and nobody holds it otherwise.
        EXPECT_EQ(forms::GetCapture(), c.shown ? form->world->hWnd() : 0u);
        EXPECT_EQ(form->Label2->Caption(), c.latitude);
        EXPECT_EQ(form->Label6->Caption(), c.longitude);
    }
}

// No point on the map leads to this starting place, since Left = 8880 would need x = -270. It
// tells the untouched window from one that has seen a mouse move.
TEST_F(AppTest, ReadOutsStartAsStarsAndTheLargeMapWaitsAtItsPlace) {
    start();
    EXPECT_EQ(form->Label2->Caption(), "*");
    EXPECT_EQ(form->Label6->Caption(), "*");
    EXPECT_DOUBLE_EQ(form->Picture1->Left(), 8880);
    EXPECT_DOUBLE_EQ(form->Picture1->Top(), 6540);
    EXPECT_TRUE(form->Picture1->Visible());
}

// Each row and column is 15 twips, a whole degree, and these products are exact in a float, so no
// read-out may show a fraction. The coordinate not under test stays fixed.
TEST_F(AppTest, EveryRowAndColumnReadsWholeDegrees) {
    start();
    for (int row = 0; row < 180; ++row) {
        move_on_map(2000, row * 15.0f);
        // Row 89 reads 1° NB, row 90 the name alone and row 91 1° SB.
        std::string expected = row < 90    ? std::to_string(90 - row) + "° NB"
                               : row == 90 ? "Equator"
                                           : std::to_string(row - 90) + "° SB";
        ASSERT_EQ(form->Label2->Caption(), expected) << row;
    }
    for (int column = 0; column < 360; ++column) {
        move_on_map(column * 15.0f, 1000);
        // Zero belongs to the east: column 179 is 1° W and column 180 is 0° E.
        std::string expected = column < 180 ? std::to_string(180 - column) + "° W"
                                            : std::to_string(column - 180) + "° E";
        ASSERT_EQ(form->Label6->Caption(), expected) << column;
    }
}

// 7.5 twips are half a degree, so the longitude is 180 - 0.5, a value that needs the separator.
TEST_F(AppTest, LongitudeUsesTheLocaleDecimalSeparator) {
    start(3, ",");
    move_on_map(7.5f, 1000); // half a pixel in from the left edge
    EXPECT_EQ(form->Label6->Caption(), "179,5° W");
}

TEST_F(AppTest, LeavingTheMapHidesItAndReturningShowsItAgain) {
    start();
    move_on_map(1500, 675);
    EXPECT_TRUE(form->Picture1->Visible());
    EXPECT_EQ(forms::GetCapture(), form->world->hWnd());
    // The captured mouse still reports to the map out here, which is how leaving is noticed. -300
    // twips are 20 pixels left of the edge, hence 200° W, and the capture is then given up.
    move_on_map(-300, 675);
    EXPECT_FALSE(form->Picture1->Visible());
    EXPECT_EQ(forms::GetCapture(), 0u);
    EXPECT_EQ(form->Label6->Caption(), "200° W");
    // Coming back must take the capture again; hiding is not final.
    move_on_map(1500, 675);
    EXPECT_TRUE(form->Picture1->Visible());
    EXPECT_EQ(forms::GetCapture(), form->world->hWnd());
}

// Binocular panel: its window region, in pixels from the panel's outer corner.
TEST_F(AppTest, BinocularRegionHasTwoLensesAndAClosedRim) {
    start();
    const gfx::Region& r = *gfx::region_of(forms::window_region_of(form->Picture4->hWnd()));
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, false},    {0, 100, false},  {100, 0, false},  {1, 1, true},    {5, 100, true},
        {9, 100, true},   {10, 99, false},  {300, 20, false}, {300, 19, true}, {300, 178, false},
        {300, 179, true}, {700, 20, false}, {700, 19, true},  {960, 99, true}, {959, 99, false},
        {700, 186, true}, {968, 150, true}, {300, 10, true},
        // the crossing of the crosshair, (484, 508) in the window, lies in the lenses' overlap
        {484, 508 - 422, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(AppTest, SecondFieldGlassSetsTheSameRegionAndLeaksNothing) {
    start();
    // This is a copy, not a reference as in the test above, so that the calls below cannot change
    // what they are compared with.
    const gfx::Region before = *gfx::region_of(forms::window_region_of(form->Picture4->hWnd()));
    // Counted after start, so the region the panel already has is included. A repeated cut must
    // release the region it replaces and its working regions for the count to hold.
    const int live = gfx::live_region_count();
    // The second argument must not matter: zero, numbers that come from no control and the panel's
    // real hDC all have to give the same region.
    for (std::int32_t dc : {0, -1, 12345, std::int32_t(form->Picture4->hDC())})
        form->Field_Glass(std::int32_t(form->Picture4->hWnd()), dc);
    EXPECT_EQ(*gfx::region_of(forms::window_region_of(form->Picture4->hWnd())), before);
    EXPECT_EQ(gfx::live_region_count(), live);
    // A handle that names no window takes nothing and leaks nothing.
    form->Field_Glass(0x7fffffff, 0);
    EXPECT_EQ(gfx::live_region_count(), live);
}

} // namespace
} // namespace kestavar::testing
