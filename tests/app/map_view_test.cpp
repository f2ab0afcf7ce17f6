// The window follows the mouse over the small map, and a press fills the month strip.

#include "app_fixture.h"
#include "platform/forms/accessible.h"

#include <functional>
#include <string>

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
        {100, 45, -1740, 3570, true, "45° NB", "80° W"},
        {180, 90, -8940, -480, true, "Equator", "0° E"},
        {360, 90, -25050, -480, false, "Equator", "179° E"},
    };
    for (const Case& c : cases) {
        move_on_map(c.x, c.y);
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_DOUBLE_EQ(ui().large_map().Left(), c.left);
        EXPECT_DOUBLE_EQ(ui().large_map().Top(), c.top);
        EXPECT_TRUE(ui().large_map().Visible());
        EXPECT_EQ(forms::GetCapture(), c.captured ? ui().small_map().hWnd() : 0u);
        EXPECT_EQ(ui().latitude_readout().Caption(), c.latitude);
        EXPECT_EQ(ui().longitude_readout().Caption(), c.longitude);
    }
}

TEST_F(WindowTest, ReadOutsStartAsStarsAndTheLargeMapWaitsAtItsPlace) {
    start();
    EXPECT_EQ(ui().latitude_readout().Caption(), "*");
    EXPECT_EQ(ui().longitude_readout().Caption(), "*");
    EXPECT_DOUBLE_EQ(ui().large_map().Left(), 8880);
    EXPECT_DOUBLE_EQ(ui().large_map().Top(), 6540);
    EXPECT_TRUE(ui().large_map().Visible());
}

TEST_F(WindowTest, LongitudeUsesTheLocaleDecimalSeparator) {
    start(3, ",");
    move_on_map(0.5f, 67);
    EXPECT_EQ(ui().longitude_readout().Caption(), "179,5° W");
}

TEST_F(WindowTest, LeavingTheMapReleasesTheMouseAndKeepsTheEdgeInTheBinoculars) {
    start();
    move_on_map(100, 45);
    EXPECT_TRUE(ui().large_map().Visible());
    EXPECT_EQ(forms::GetCapture(), ui().small_map().hWnd());
    move_on_map(-20, 45);
    EXPECT_TRUE(ui().large_map().Visible());
    EXPECT_EQ(forms::GetCapture(), 0u);
    EXPECT_EQ(ui().latitude_readout().Caption(), "45° NB");
    EXPECT_EQ(ui().longitude_readout().Caption(), "179° W");
    EXPECT_DOUBLE_EQ(ui().large_map().Left(), 7260 - 15 * 6);
    EXPECT_DOUBLE_EQ(ui().large_map().Top(), 7620 - 675 * 6);
    move_on_map(100, 45);
    EXPECT_TRUE(ui().large_map().Visible());
    EXPECT_EQ(forms::GetCapture(), ui().small_map().hWnd());
    EXPECT_EQ(ui().longitude_readout().Caption(), "80° W");
}

// The binocular panel's window region, in pixels from the panel's outer corner.
TEST_F(WindowTest, BinocularRegionHasTwoLensesAndAClosedRim) {
    start();
    const gfx::Region& r = *gfx::region_of(forms::window_region_of(ui().binoculars().hWnd()));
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
    const forms::HWND panel = ui().binoculars().hWnd();
    const gfx::Region before = *gfx::region_of(forms::window_region_of(panel));
    const int live = gfx::live_region_count();
    for (int again = 0; again < 3; ++again) cut_binocular_lenses(panel);
    EXPECT_EQ(*gfx::region_of(forms::window_region_of(panel)), before);
    EXPECT_EQ(gfx::live_region_count(), live);
    // A handle that names no window takes nothing and leaks nothing.
    cut_binocular_lenses(0x7fffffff);
    EXPECT_EQ(gfx::live_region_count(), live);
}

std::string slot_caption_of(const WindowTesting& w, int slot) {
    return w.slot_angle(slot).Caption();
}

// Pixels of slot i of the strip.
gfx::Bitmap slot(const WindowTesting& w, int i) {
    gfx::Bitmap out(80, 80, 0);
    out.blit(w.strip().bitmap(), {80 * i, 0, 80 * i + 80, 80}, 0, 0);
    return out;
}

TEST_F(WindowTest, MonthNamesAreLaidOutAtStartup) {
    start();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ui().month_name(i).Caption(), services.names[i]);
        EXPECT_DOUBLE_EQ(ui().month_name(i).Left(), 6 + 80 * i);
        EXPECT_DOUBLE_EQ(ui().month_name(i).Top(), 84);
        EXPECT_DOUBLE_EQ(ui().slot_angle(i).Left(), 4 + 80 * i);
        EXPECT_DOUBLE_EQ(ui().slot_angle(i).Top(), 102);
        EXPECT_EQ(ui().slot_angle(i).Caption(), "*");
        EXPECT_TRUE(ui().month_name(i).Visible());
        EXPECT_TRUE(ui().slot_angle(i).Visible());
    }
    EXPECT_FALSE(ui().has_month_name(12));
}

TEST_F(WindowTest, PressWritesEverySlotsAngleForTheRowAndPhase) {
    start(3, ",");
    set_phase(141);
    press_on_map(82, 90);
    EXPECT_EQ(slot_caption_of(ui(), 0), "Degree 78,25");
    EXPECT_EQ(slot_caption_of(ui(), 5), "Degree 90");
    EXPECT_EQ(slot_caption_of(ui(), 6), "Degree 101,75");
}

TEST_F(WindowTest, StripFillsTwelveSlotsEachWithItsMonthsDiscAlone) {
    start();
    const gfx::COLORREF navy = gfx::RGB(0, 0, 128);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slot(ui(), i).pixel(40, 40), navy);
    press_on_map(7, 90);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(slot(ui(), i).pixel(40, 40), navy) << i;
        EXPECT_EQ(slot(ui(), i).pixel(0, 0), navy) << i; // corners outside the disc
    }
    // Past the last slot the strip keeps its navy.
    EXPECT_EQ(ui().strip().bitmap().pixel(961, 40), navy);

    // A second press at another phase and latitude draws each slot afresh:
    // nothing of the first press's turns stays around the new discs, so the
    // strip is what one press there draws on a window that had none.
    const gfx::Bitmap first = ui().strip().bitmap();
    set_phase(250);
    press_on_map(7, 30);
    EXPECT_FALSE(ui().strip().bitmap() == first);
    const gfx::Bitmap second = ui().strip().bitmap();
    TearDown();
    start();
    set_phase(250);
    press_on_map(7, 30);
    EXPECT_TRUE(ui().strip().bitmap() == second);
}

// A press whose phase changes at its yield copies the dark square around the
// disc too; the next press, or the phase change after it, clears each slot
// first and copies only the disc: the square's corner goes.
TEST_F(WindowTest, APressAfterOneWithTheDarkSquareLeavesNoneOfIt) {
    start();
    set_phase(100);
    host->post({forms::Event::Type::KeyDown, 0, 0, 0, 0, 0, forms::Key::End});
    press_on_map(7, 90);
    const gfx::COLORREF corner = slot(ui(), 0).pixel(8, 8);
    const gfx::COLORREF first_disc_middle = slot(ui(), 0).pixel(40, 40);
    ASSERT_NE(corner, gfx::RGB(0, 0, 128));
    set_phase(200);
    EXPECT_EQ(slot(ui(), 0).pixel(8, 8), gfx::RGB(0, 0, 128));
    press_on_map(7, 30);
    EXPECT_EQ(slot(ui(), 0).pixel(8, 8), gfx::RGB(0, 0, 128));
    EXPECT_NE(slot(ui(), 0).pixel(40, 40), first_disc_middle);
}

TEST_F(WindowTest, PhaseChangeAtTheYieldIsUsedByThePress) {
    start();
    set_phase(100);
    // The change waits in the queue; the press's yield handles it before the slots are drawn.
    host->post({forms::Event::Type::KeyDown, 0, 0, 0, 0, 0, forms::Key::End});
    press_on_map(7, 90);
    EXPECT_EQ(ui().slider().Value(), 280);
    EXPECT_EQ(slot_caption_of(ui(), 0), "Degree 78.25");
    // The rebuilt image had no cyan surround: the dark square around its disc was
    // turned and copied too. (8, 8) lies outside the disc but inside the turned square.
    EXPECT_NE(slot(ui(), 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

TEST_F(WindowTest, OrdinaryPressCopiesOnlyTheDisc) {
    start();
    set_phase(280);
    press_on_map(7, 90);
    EXPECT_EQ(slot(ui(), 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

// Each press ends by announcing its months: what is heard, and what slot 0
// shows at that moment. (The moves' words wait for the clock to show they
// have settled, and the tests' clock stands still.)
class PressesHeard : public forms::AccessibilityListener {
  public:
    explicit PressesHeard(std::function<std::string()> first_slot) : m_first_slot(first_slot) {
        forms::AddAccessibilityListener(this);
    }
    ~PressesHeard() override { forms::RemoveAccessibilityListener(this); }
    void announced(const std::string& text) override { ended.push_back({text, m_first_slot()}); }
    struct Ended {
        std::string words, first_slot;
    };
    std::vector<Ended> ended;

  private:
    std::function<std::string()> m_first_slot;
};

TEST_F(WindowTest, SecondPressAtTheYieldRunsNestedAndTheFirstPressWins) {
    start();
    PressesHeard heard([this] { return slot_caption_of(ui(), 0); });
    // A press at the equator row waits while the first press (60 N) yields.
    const auto map = ui().small_map().rect_on_form();
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, forms::vbLeftButton});
    press_on_map(7, 30);
    ASSERT_EQ(heard.ended.size(), 2u);
    // The nested press ran to its end first, then the outer one to its last slot.
    EXPECT_EQ(heard.ended[0].words.rfind("Equator: January 101.75°", 0), 0u) << heard.ended[0].words;
    EXPECT_EQ(heard.ended[0].first_slot, "Degree 101.75");
    EXPECT_EQ(heard.ended[1].words.rfind("60° north: January 41.75°", 0), 0u) << heard.ended[1].words;
    EXPECT_EQ(slot_caption_of(ui(), 0), "Degree 41.75");
    EXPECT_EQ(slot_caption_of(ui(), 11), "Degree 30");
}

TEST_F(WindowTest, BurstOfPressesAtTheYieldIsHandledWithoutRunningDeep) {
    start();
    PressesHeard heard([this] { return slot_caption_of(ui(), 11); });
    const auto map = ui().small_map().rect_on_form();
    for (int i = 0; i < 200; ++i) {
        host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + i % 180, 1});
        host->post({forms::Event::Type::MouseUp, map.left + 10, map.top + i % 180, 1});
    }
    press_on_map(7, 30);
    host->do_events();
    // The 200 waiting presses and the one that yielded to them.
    EXPECT_EQ(heard.ended.size(), 201u);
    EXPECT_EQ(host->pending(), 0u);
    ASSERT_FALSE(heard.ended.empty());
    EXPECT_EQ(heard.ended.back().first_slot, "Degree 30"); // the outer press ran to its end
}

TEST_F(WindowTest, CloseAtTheYieldLetsThePressFinishAndDropsTheRest) {
    start();
    const auto map = ui().small_map().rect_on_form();
    host->post({forms::Event::Type::Close});
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, 1});
    press_on_map(7, 30);
    EXPECT_TRUE(host->close_requested());
    EXPECT_EQ(host->pending(), 0u);
    EXPECT_EQ(slot_caption_of(ui(), 11), "Degree 30"); // the press ran to its end
    host->do_events(); // nothing more runs once the window is closing
    EXPECT_EQ(slot_caption_of(ui(), 0), "Degree 41.75");
}

} // namespace
} // namespace kestavar::testing
