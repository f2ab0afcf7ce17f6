// The window follows the mouse over the small map, and a press fills the month strip.

#include "app_fixture.h"

#include <vector>

namespace kestavar::testing {
namespace {

TEST_F(WindowTest, MagnifierReadOutsAndCaptureFollowTheMouse) {
    start();
    struct Case {
        float x, y;
        double left, top;
        bool captured;
        const char* latitude;
        const char* longitude;
    } cases[] = {
        // On the map's outer column and row the pointer is off it: the
        // binoculars show the nearest point the magnifier shows, (1, 1).
        {0, 0, 7170, 7530, false, "89° NB", "179° W"},
        {1500, 675, -1740, 3570, true, "45° NB", "80° W"},
        {2700, 1350, -8940, -480, true, "Equator", "0° E"},
        {5400, 1350, -25050, -480, false, "Equator", "179° E"},
    };
    for (const Case& c : cases) {
        move_on_map(c.x, c.y);
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_DOUBLE_EQ(ui().large_map->Left(), c.left);
        EXPECT_DOUBLE_EQ(ui().large_map->Top(), c.top);
        EXPECT_TRUE(ui().large_map->Visible());
        EXPECT_EQ(forms::GetCapture(), c.captured ? ui().small_map->hWnd() : 0u);
        EXPECT_EQ(ui().latitude_readout->Caption(), c.latitude);
        EXPECT_EQ(ui().longitude_readout->Caption(), c.longitude);
    }
}

TEST_F(WindowTest, ReadOutsStartAsStarsAndTheLargeMapWaitsAtItsPlace) {
    start();
    EXPECT_EQ(ui().latitude_readout->Caption(), "*");
    EXPECT_EQ(ui().longitude_readout->Caption(), "*");
    EXPECT_DOUBLE_EQ(ui().large_map->Left(), 8880);
    EXPECT_DOUBLE_EQ(ui().large_map->Top(), 6540);
    EXPECT_TRUE(ui().large_map->Visible());
}

TEST_F(WindowTest, LongitudeUsesTheLocaleDecimalSeparator) {
    start(3, ",");
    move_on_map(7.5f, 1000);
    EXPECT_EQ(ui().longitude_readout->Caption(), "179,5° W");
}

TEST_F(WindowTest, LeavingTheMapReleasesTheMouseAndKeepsTheEdgeInTheBinoculars) {
    start();
    move_on_map(1500, 675);
    EXPECT_TRUE(ui().large_map->Visible());
    EXPECT_EQ(forms::GetCapture(), ui().small_map->hWnd());
    move_on_map(-300, 675);
    EXPECT_TRUE(ui().large_map->Visible());
    EXPECT_EQ(forms::GetCapture(), 0u);
    EXPECT_EQ(ui().latitude_readout->Caption(), "45° NB");
    EXPECT_EQ(ui().longitude_readout->Caption(), "179° W");
    EXPECT_DOUBLE_EQ(ui().large_map->Left(), 7260 - 15 * 6);
    EXPECT_DOUBLE_EQ(ui().large_map->Top(), 7620 - 675 * 6);
    move_on_map(1500, 675);
    EXPECT_TRUE(ui().large_map->Visible());
    EXPECT_EQ(forms::GetCapture(), ui().small_map->hWnd());
    EXPECT_EQ(ui().longitude_readout->Caption(), "80° W");
}

// The binocular panel's window region, in pixels from the panel's outer corner.
TEST_F(WindowTest, BinocularRegionHasTwoLensesAndAClosedRim) {
    start();
    const gfx::Region& r = *gfx::region_of(forms::window_region_of(ui().binoculars->hWnd()));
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

TEST_F(WindowTest, CuttingTheLensesAgainGivesTheSameRegionAndLeaksNothing) {
    start();
    const forms::HWND panel = ui().binoculars->hWnd();
    const gfx::Region before = *gfx::region_of(forms::window_region_of(panel));
    const int live = gfx::live_region_count();
    for (int again = 0; again < 3; ++again) cut_binocular_lenses(panel);
    EXPECT_EQ(*gfx::region_of(forms::window_region_of(panel)), before);
    EXPECT_EQ(gfx::live_region_count(), live);
    // A handle that names no window takes nothing and leaks nothing.
    cut_binocular_lenses(0x7fffffff);
    EXPECT_EQ(gfx::live_region_count(), live);
}

std::string slot_caption_of(const MoonWindow& w, int slot) {
    return controls_of(w).slot_angles(slot).Caption();
}

// Pixels of slot i of the strip.
gfx::Bitmap slot(const MoonWindow& w, int i) {
    gfx::Bitmap out(80, 80, 0);
    out.blit(controls_of(w).month_strip->bitmap(), {80 * i, 0, 80 * i + 80, 80}, 0, 0);
    return out;
}

TEST_F(WindowTest, MonthNamesAreLaidOutAtStartup) {
    start();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ui().month_names(i).Caption(), services.names[i]);
        EXPECT_DOUBLE_EQ(ui().month_names(i).Left(), 6 + 80 * i);
        EXPECT_DOUBLE_EQ(ui().month_names(i).Top(), 84);
        EXPECT_DOUBLE_EQ(ui().slot_angles(i).Left(), 4 + 80 * i);
        EXPECT_DOUBLE_EQ(ui().slot_angles(i).Top(), 102);
        EXPECT_EQ(ui().slot_angles(i).Caption(), "*");
        EXPECT_TRUE(ui().month_names(i).Visible());
        EXPECT_TRUE(ui().slot_angles(i).Visible());
    }
    EXPECT_FALSE(ui().month_names.has(12));
}

TEST_F(WindowTest, PressWritesEverySlotsAngleForTheRowAndPhase) {
    start(3, ",");
    set_phase(141);
    press_on_map(1234, 1350);
    EXPECT_EQ(slot_caption_of(*window, 0), "Degree 78,25");
    EXPECT_EQ(slot_caption_of(*window, 5), "Degree 90");
    EXPECT_EQ(slot_caption_of(*window, 6), "Degree 101,75");
}

TEST_F(WindowTest, StripFillsTwelveSlotsAndIsNeverCleared) {
    start();
    const gfx::COLORREF navy = gfx::RGB(0, 0, 128);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slot(*window, i).pixel(40, 40), navy);
    press_on_map(100, 1350);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(slot(*window, i).pixel(40, 40), navy) << i;
        EXPECT_EQ(slot(*window, i).pixel(0, 0), navy) << i; // corners outside the disc
    }
    // Past the last slot the strip keeps its navy.
    EXPECT_EQ(ui().month_strip->bitmap().pixel(961, 40), navy);

    // A second press at another phase paints over the discs but clears nothing.
    const gfx::Bitmap first = ui().month_strip->bitmap();
    ui().month_strip->bitmap().set_pixel(1, 1, gfx::RGB(1, 2, 3));
    set_phase(250);
    press_on_map(100, 450);
    EXPECT_EQ(ui().month_strip->bitmap().pixel(1, 1), gfx::RGB(1, 2, 3));
    EXPECT_FALSE(ui().month_strip->bitmap() == first);
}

TEST_F(WindowTest, PhaseChangeAtTheYieldIsUsedByThePress) {
    start();
    set_phase(100);
    // The change waits in the queue; the press's yield handles it before the slots are drawn.
    host->post({forms::Event::Type::KeyDown, 0, 0, 0, 0, 0, forms::Key::End});
    press_on_map(100, 1350);
    EXPECT_EQ(ui().phase_slider->Value(), 280);
    EXPECT_EQ(slot_caption_of(*window, 0), "Degree 78.25");
    // The rebuilt image had no cyan surround: the dark square around its disc was
    // turned and copied too. (8, 8) lies outside the disc but inside the turned square.
    EXPECT_NE(slot(*window, 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

TEST_F(WindowTest, OrdinaryPressCopiesOnlyTheDisc) {
    start();
    set_phase(280);
    press_on_map(100, 1350);
    EXPECT_EQ(slot(*window, 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

TEST_F(WindowTest, SecondPressAtTheYieldRunsNestedAndTheFirstPressWins) {
    start();
    // A press at the equator row waits while the first press (60 N) yields.
    int presses = 0;
    std::vector<std::string> inner_captions;
    const forms::MouseHandler press = ui().small_map->MouseDown;
    ui().small_map->MouseDown = [&](int b, int s, double x, double y) {
        ++presses;
        press(b, s, x, y);
        inner_captions.push_back(slot_caption_of(*window, 0));
    };
    const auto map = ui().small_map->rect_on_form();
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, forms::vbLeftButton});
    press(forms::vbLeftButton, 0, 100, 450);
    EXPECT_EQ(presses, 1);
    ASSERT_EQ(inner_captions.size(), 1u);
    EXPECT_EQ(inner_captions[0], "Degree 101.75"); // the nested press ran to its end first
    EXPECT_EQ(slot_caption_of(*window, 0), "Degree 41.75");
    EXPECT_EQ(slot_caption_of(*window, 11), "Degree 30"); // and the outer one to its last slot
}

TEST_F(WindowTest, BurstOfPressesAtTheYieldIsHandledWithoutRunningDeep) {
    start();
    int presses = 0;
    const forms::MouseHandler press = ui().small_map->MouseDown;
    ui().small_map->MouseDown = [&](int b, int s, double x, double y) {
        ++presses;
        press(b, s, x, y);
    };
    const auto map = ui().small_map->rect_on_form();
    for (int i = 0; i < 200; ++i) {
        host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + i % 180, 1});
        host->post({forms::Event::Type::MouseUp, map.left + 10, map.top + i % 180, 1});
    }
    press(forms::vbLeftButton, 0, 100, 450);
    host->do_events();
    EXPECT_EQ(presses, 200);
    EXPECT_EQ(host->pending(), 0u);
    EXPECT_EQ(slot_caption_of(*window, 11), "Degree 30"); // the outer press ran to its end
}

TEST_F(WindowTest, CloseAtTheYieldLetsThePressFinishAndDropsTheRest) {
    start();
    const auto map = ui().small_map->rect_on_form();
    host->post({forms::Event::Type::Close});
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, 1});
    press_on_map(100, 450);
    EXPECT_TRUE(host->close_requested());
    EXPECT_EQ(host->pending(), 0u);
    EXPECT_EQ(slot_caption_of(*window, 11), "Degree 30"); // the press ran to its end
    host->do_events(); // nothing more runs once the window is closing
    EXPECT_EQ(slot_caption_of(*window, 0), "Degree 41.75");
}

} // namespace
} // namespace kestavar::testing
