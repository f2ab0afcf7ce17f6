// The twelve-month strip filled by a press on the map.

#include "app_fixture.h"

#include <array>

namespace kestavar::testing {
namespace {

using Captions = std::array<const char*, 12>;

std::string caption_of(Form1& f, int i) { return f.Label8(i).Caption(); }

TEST_F(AppTest, StripCaptionsForTheEquatorAndSixtyNorth) {
    start();
    struct Case {
        float y;
        int v;
        Captions captions;
    } cases[] = {
        {1350, 140, {"Degree 101.75", "Degree 110.35", "Degree 113.5", "Degree 110.35",
                     "Degree 101.75", "Degree 90", "Degree 78.25", "Degree 69.65", "Degree 66.5",
                     "Degree 69.65", "Degree 78.25", "Degree 90"}},
        {1350, 141, {"Degree 78.25", "Degree 69.65", "Degree 66.5", "Degree 69.65",
                     "Degree 78.25", "Degree 90", "Degree 101.75", "Degree 110.35",
                     "Degree 113.5", "Degree 110.35", "Degree 101.75", "Degree 90"}},
        {450, 29, {"Degree 41.75", "Degree 50.35", "Degree 53.5", "Degree 50.35", "Degree 41.75",
                   "Degree 30", "Degree 18.25", "Degree 9.65", "Degree 6.5", "Degree 9.65",
                   "Degree 18.25", "Degree 30"}},
        {450, 250, {"Degree 18.25", "Degree 9.65", "Degree 6.5", "Degree 9.65", "Degree 18.25",
                    "Degree 30", "Degree 41.75", "Degree 50.35", "Degree 53.5", "Degree 50.35",
                    "Degree 41.75", "Degree 30"}},
    };
    for (const Case& c : cases) {
        // The phase comes first, because the press takes the waxing or waning side from the phase
        // in force while it runs.
        set_phase(c.v);
        press_on_map(1234, c.y);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(caption_of(*form, i), c.captions[i]) << "y " << c.y << ", v " << c.v
                                                           << ", month " << i + 1;
    }
}

// The waning angle is the captioned degree rounded to a whole number; the waxing angle is 360 less
// the captioned degree, then rounded. For the first month at the equator that is 360 - 101.75 =
// 258.25, so 258, against 78.25, so 78.
TEST(StripTurn, AnglesForTheEquatorAndSixtyNorth) {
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
        EXPECT_EQ(Strip_Turn(1350, i, false).angle, equator_waxing[i]) << i;
        EXPECT_EQ(Strip_Turn(1350, i, true).angle, equator_waning[i]) << i;
        EXPECT_EQ(Strip_Turn(450, i, false).angle, north60_waxing[i]) << i;
        EXPECT_EQ(Strip_Turn(450, i, true).angle, north60_waning[i]) << i;
    }
}

// Angles are not brought into the range 0 to 359. On the top row a tilt of zero gives 360 when
// waxing and 0 when waning, and a waning tilt of 23.5 gives -23.5, which rounds to the even -24.
// Row 2685 is 179 degrees: 360 - (179 - 11.75) = 192.75, so 193.
TEST(StripTurn, TopAndBottomRows) {
    struct Case {
        float y;
        int slot;
        bool waning;
        int angle;
    } cases[] = {
        {0, 0, false, 348},  {0, 2, false, 336}, {0, 5, false, 360}, {0, 11, false, 360},
        {0, 0, true, -12},   {0, 2, true, -24},  {0, 5, true, 0},    {0, 11, true, 0},
        {2685, 6, false, 193}, {2685, 6, true, 191},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strip_Turn(c.y, c.slot, c.waning).angle, c.angle)
            << c.y << "/" << c.slot << "/" << c.waning;
}

// The two functions count months differently: Strip_Turn takes a slot from 0, Latitude_Angle a
// month from 1, hence slot + 1. They also take the waning flag in different positions.
TEST(StripTurn, AgreesWithTheLatitudePanelAtItsSevenLatitudes) {
    // A press on the row 30·box degrees from the North pole shows, in each
    // month, the same turn as that box of the latitude panel.
    for (int box = 0; box < 7; ++box)
        for (int slot = 0; slot < 12; ++slot)
            for (bool waning : {false, true})
                EXPECT_EQ(Strip_Turn(float(30 * box * 15), slot, waning).angle,
                          Latitude_Angle(box, waning, slot + 1))
                    << "box " << box << ", month " << slot + 1 << ", waning " << waning;
}

// On the top row the caption is the bare tilt, negative once the phase is waning. The months with
// no tilt are the edge case: subtracting there must still read "Degree 0".
TEST_F(AppTest, TopAndBottomRowCaptionsNeverReadMinusZero) {
    start();
    set_phase(29);
    press_on_map(100, 0);
    EXPECT_EQ(caption_of(*form, 0), "Degree 11.75");
    EXPECT_EQ(caption_of(*form, 2), "Degree 23.5");
    EXPECT_EQ(caption_of(*form, 5), "Degree 0");
    EXPECT_EQ(caption_of(*form, 11), "Degree 0");
    set_phase(200);
    press_on_map(100, 0);
    EXPECT_EQ(caption_of(*form, 0), "Degree -11.75");
    EXPECT_EQ(caption_of(*form, 2), "Degree -23.5");
    EXPECT_EQ(caption_of(*form, 5), "Degree 0");
    EXPECT_EQ(caption_of(*form, 11), "Degree 0");
    set_phase(29);
    press_on_map(100, 2685);
    EXPECT_EQ(caption_of(*form, 6), "Degree 167.25");
}

// No phase is set, so the press uses the startup phase 29, which is waxing. A whole number such as
// 90 carries no separator at all.
TEST_F(AppTest, CaptionsUseTheLocaleDecimalSeparator) {
    start(3, ",");
    press_on_map(100, 1350);
    EXPECT_EQ(caption_of(*form, 0), "Degree 101,75");
    EXPECT_EQ(caption_of(*form, 5), "Degree 90");
}

TEST_F(AppTest, CornerWipeTurnsTheSurroundCyanAndKeepsTheDisc) {
    start();
    set_phase(100);
    // This has to be a copy, since the press changes the bitmap in place and the last check
    // compares against the state before it.
    const gfx::Bitmap before = form->PicBright(1).bitmap();
    press_on_map(100, 1350);
    const gfx::Bitmap& after = form->PicBright(1).bitmap();
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x) {
            double d = from_centre(x, y);
            // The ring between 67.5 and 69.5 pixels from the centre is left unchecked, because the
            // edge of the wipe runs through it.
            if (d > 69.5) {
                ASSERT_EQ(after.pixel(x, y), kCyan) << x << "," << y;
            }
            if (d <= 67.5) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    // The next phase update rebuilds the image without the cyan.
    set_phase(101);
    // The slider already stands at 100, so the rebuild goes by way of 101 and back.
    set_phase(100);
    EXPECT_TRUE(form->PicBright(1).bitmap() == before);
}

// Pixels of slot i of the strip.
gfx::Bitmap slot(Form1& f, int i) {
    gfx::Bitmap out(80, 80, 0);
    // The source rectangle is given by its edges, not by a size: slot 2 runs from x = 160 up to,
    // but not including, 240.
    out.blit(f.Picture2->bitmap(), {80 * i, 0, 80 * i + 80, 80}, 0, 0);
    return out;
}

TEST_F(AppTest, StripFillsTwelveSlotsAndIsNeverCleared) {
    start();
    // Navy is the strip's colour before any press, so a pixel that still has it was not painted.
    const gfx::COLORREF navy = gfx::RGB(0, 0, 128);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slot(*form, i).pixel(40, 40), navy);
    press_on_map(100, 1350);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(slot(*form, i).pixel(40, 40), navy) << i;
        EXPECT_EQ(slot(*form, i).pixel(0, 0), navy) << i; // corners outside the disc
    }
    // Past the last slot the strip keeps its navy.
    EXPECT_EQ(form->Picture2->bitmap().pixel(961, 40), navy);

    // A second press at another phase paints over the discs but clears nothing.
    gfx::Bitmap first = form->Picture2->bitmap();
    // The marker sits in a corner of the first slot, outside the disc. A press that cleared the
    // strip or copied whole squares would erase it.
    form->Picture2->bitmap().set_pixel(1, 1, gfx::RGB(1, 2, 3));
    set_phase(250);
    press_on_map(100, 450);
    EXPECT_EQ(form->Picture2->bitmap().pixel(1, 1), gfx::RGB(1, 2, 3));
    // The marker alone would also survive a press that painted nothing, so the strip must differ
    // as well.
    EXPECT_FALSE(form->Picture2->bitmap() == first);
}

TEST_F(AppTest, PhaseChangeAtTheYieldIsUsedByThePress) {
    start();
    set_phase(100);
    // The change waits in the queue; the press's yield handles it before the loop.
    host->post({forms::Event::Type::KeyDown, 0, 0, 0, 0, 0, forms::Key::End});
    press_on_map(100, 1350);
    // The End key moved the slider from 100 to its maximum while the press was yielding.
    EXPECT_EQ(form->HScroll2->Value(), 280);
    // 90 - 11.75 = 78.25 is the waning value for phase 280. Had the press kept phase 100, the
    // caption would read 101.75.
    EXPECT_EQ(caption_of(*form, 0), "Degree 78.25");
    // The rebuilt image had no cyan surround: the dark square around its disc was
    // turned and copied too. (8, 8) lies outside the disc but inside the turned square.
    EXPECT_NE(slot(*form, 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

// The counterpart of the test above: the same phase 280 and the same row, but set before the
// press. The cyan surround is then still in place when the slots are copied, and the pixel at (8,
// 8) stays navy.
TEST_F(AppTest, OrdinaryPressCopiesOnlyTheDisc) {
    start();
    set_phase(280);
    press_on_map(100, 1350);
    EXPECT_EQ(slot(*form, 0).pixel(8, 8), gfx::RGB(0, 0, 128));
}

TEST_F(AppTest, SecondPressAtTheYieldRunsNestedAndTheFirstPressWins) {
    start();
    // A press on the map at the equator row waits while the first press (60 N) yields.
    int presses = 0;
    std::vector<std::string> inner_captions;
    // The handler is replaced by one that counts and then calls the form's own method. It records
    // the first caption straight after the nested press, before the outer press writes over it.
    form->world->MouseDown = [&](int b, int s, double x, double y) {
        ++presses;
        form->world_MouseDown(b, s, float(x), float(y));
        inner_captions.push_back(caption_of(*form, 0));
    };
    const auto map = form->world->rect_on_form();
    // The event carries window pixels, while press_on_map takes map units. 90 pixels below the
    // map's top is the row 90 * 15 = 1350, the equator.
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, forms::vbLeftButton});
    press_on_map(100, 450);
    // press_on_map does not pass through the replaced handler, so only the queued press is
    // counted.
    EXPECT_EQ(presses, 1);
    ASSERT_EQ(inner_captions.size(), 1u);
    EXPECT_EQ(inner_captions[0], "Degree 101.75"); // the nested press ran to its end first
    // The outer press fills the strip after its yield, so its 60 N values replace those of the
    // nested press.
    EXPECT_EQ(caption_of(*form, 0), "Degree 41.75");
    // LoopIndex belongs to the form and is shared by both presses. It ends at 12 because the outer
    // loop starts after the nested one has finished.
    EXPECT_EQ(form->LoopIndex, 12);
}

TEST_F(AppTest, MonthNamesAreLaidOutAtStartup) {
    start();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(form->Label7(i).Caption(), services.names[i]);
        // Slots are 80 pixels apart, so the name of the third month starts at 6 + 160 = 166.
        EXPECT_DOUBLE_EQ(form->Label7(i).Left(), 6 + 80 * i);
        EXPECT_DOUBLE_EQ(form->Label7(i).Top(), 84);
        EXPECT_DOUBLE_EQ(form->Label8(i).Left(), 4 + 80 * i);
        EXPECT_DOUBLE_EQ(form->Label8(i).Top(), 102);
        // The degree labels show a star until the first press fills them in.
        EXPECT_EQ(form->Label8(i).Caption(), "*");
        EXPECT_TRUE(form->Label7(i).Visible());
        EXPECT_TRUE(form->Label8(i).Visible());
    }
    EXPECT_FALSE(form->Label7.has(12));
}

} // namespace
} // namespace kestavar::testing

namespace kestavar::testing {
namespace {

// Every press yields in its turn, so handling waiting presses at each yield would nest them one
// inside another, up to 200 deep. The test checks that all are handled and the queue ends empty;
// it does not measure the depth.
TEST_F(AppTest, BurstOfPressesAtTheYieldIsHandledWithoutRunningDeep) {
    start();
    int presses = 0;
    form->world->MouseDown = [&](int b, int s, double x, double y) {
        ++presses;
        form->world_MouseDown(b, s, float(x), float(y));
    };
    const auto map = form->world->rect_on_form();
    for (int i = 0; i < 200; ++i) {
        // i % 180 keeps the row within the map's 180 pixels, so each press lands on the map and is
        // counted.
        host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + i % 180, 1});
        host->post({forms::Event::Type::MouseUp, map.left + 10, map.top + i % 180, 1});
    }
    press_on_map(100, 450);
    // Whatever the press's own yield left in the queue is handled here, before the counts are
    // checked.
    host->do_events();
    EXPECT_EQ(presses, 200);
    EXPECT_EQ(host->pending(), 0u);
    EXPECT_EQ(form->LoopIndex, 12);
}

} // namespace
} // namespace kestavar::testing

namespace kestavar::testing {
namespace {

TEST_F(AppTest, CloseAtTheYieldLetsThePressFinishAndDropsTheRest) {
    start();
    const auto map = form->world->rect_on_form();
    // Close is queued ahead of the second press, and that order is the point: whatever follows the
    // close request must be dropped, not run.
    host->post({forms::Event::Type::Close});
    host->post({forms::Event::Type::MouseDown, map.left + 10, map.top + 90, 1});
    press_on_map(100, 450);
    EXPECT_TRUE(host->close_requested());
    EXPECT_EQ(host->pending(), 0u);
    EXPECT_EQ(caption_of(*form, 11), "Degree 30"); // the press ran to its end
    host->do_events(); // nothing more runs once the window is closing
    // The dropped press was on the equator and would have left 101.75 here.
    EXPECT_EQ(caption_of(*form, 0), "Degree 41.75");
}

} // namespace
} // namespace kestavar::testing
