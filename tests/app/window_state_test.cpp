// The window's state: its layout agrees with the controls the tables make,
// the locale is asked once, and each event changes its own part and counts it.

#include "tests/fixed_services.h"
#include "app/catalogue.h"
#include "app/languages.h"
#include "app/layout.h"
#include "app/twips.h"
#include "app_fixture.h"

namespace kestavar::testing {
namespace {

// The state counts in pixels what the controls measure in twips: the two must
// agree, or the map's read-outs and the disc's shape would part from the picture.
TEST_F(WindowTest, LayoutInPixelsIsWhereTheControlsStand) {
    start();
    const WindowLayout& layout = ui().state().layout;
    EXPECT_EQ(layout.disc.width, float(to_pixels(ui().shadow_disc().Width())));
    EXPECT_EQ(layout.disc.height, float(to_pixels(ui().shadow_disc().Height())));
    EXPECT_EQ(layout.disc.scale, ui().shadow_disc().ScaleWidth());
    EXPECT_EQ(layout.phase_max, ui().slider().Max());
    EXPECT_EQ(layout.phase_min, ui().slider().Min());
    EXPECT_EQ(layout.map.small_width, to_pixels(ui().small_map().Width()));
    EXPECT_EQ(layout.map.small_height, to_pixels(ui().small_map().Height()));
    EXPECT_EQ(layout.map.large_width, to_pixels(ui().large_map().Width()));
    EXPECT_EQ(layout.map.large_height, to_pixels(ui().large_map().Height()));
    EXPECT_EQ(layout.map.crosshair_x, 484);
    EXPECT_EQ(layout.map.crosshair_y, 508);
    for (const layout::LatitudeRow& row : layout::kLatitudeRows) {
        EXPECT_EQ(ui().latitude(row.latitude).box->Left(), row.box.left);
        EXPECT_EQ(ui().latitude(row.latitude).box->Top(), row.box.top);
    }
}

// Counts what the window asks of the locale (the clock's month aside: each
// change of phase asks it, so that the latitudes show the month it is).
class CountingServices : public sys::FixedServices {
  public:
    std::string month_name(int m) override {
        ++asked;
        return FixedServices::month_name(m);
    }
    std::string decimal_separator() override {
        ++asked;
        return FixedServices::decimal_separator();
    }
    int asked = 0;
};

TEST_F(WindowTest, TheLocaleIsAskedOnceAtStartAndNeverByAnEvent) {
    CountingServices counting;
    counting.separator = ",";
    sys::set_services(&counting);
    window = std::make_unique<MoonWindow>();
    host = std::make_unique<forms::Host>(*window, backend);
    host->load();
    const int at_start = counting.asked;
    EXPECT_GT(at_start, 0);
    for (int i = 0; i < 5; ++i) {
        set_phase(20 * i);
        move_on_map(20 + 40 * i, 60);
        press_on_map(20, 10 * i);
    }
    move_on_map(0.5f, 67);
    EXPECT_EQ(counting.asked, at_start);
    // The separator asked at the start is the one the read-outs use.
    EXPECT_EQ(ui().longitude_readout().Caption(), "179,5° W");
}

// A window left open over the turn of a month shows the new month at the
// next change of phase, not before.
TEST_F(WindowTest, TheLatitudesTakeTheClocksMonthAtEachChangeOfPhase) {
    start(3);
    const gfx::Bitmap march = ui().latitude_panel().bitmap();
    services.month = 6;
    move_on_map(100, 45);
    press_on_map(100, 45);
    EXPECT_EQ(ui().state().month, 3);
    EXPECT_TRUE(ui().latitude_panel().bitmap() == march);
    set_phase(30);
    set_phase(29);
    EXPECT_EQ(ui().state().month, 6);
    EXPECT_FALSE(ui().latitude_panel().bitmap() == march);
}

// A language chosen in the menu shows the window as a start in that language
// shows it: every caption, read-out and angle in its words, nothing else moved.
TEST_F(WindowTest, ALanguageChosenAtRunTimeShowsTheWindowAsAStartInItDoes) {
    const auto drive = [this] {
        set_phase(100);
        move_on_map(100, 45);
        press_on_map(100, 45);
        move_on_map(133, 60);
    };
    const auto whole = [this] {
        gfx::Bitmap out(965, 611);
        window->compose(out);
        return out;
    };
    for (const char* tag : {"de", "ru", "ar"}) {
        SCOPED_TRACE(tag);
        // As a start in the language: the language chosen over the system's
        // locale before the window is made, in the month start() gives.
        services.month = 3;
        sys::set_services(&services);
        ASSERT_TRUE(choose_language(tag));
        window = std::make_unique<MoonWindow>();
        host = std::make_unique<forms::Host>(*window, backend);
        host->load();
        drive();
        const gfx::Bitmap started_in_it = whole();
        const std::string latitude = ui().latitude_readout().Caption();
        host.reset();
        window.reset();
        ASSERT_TRUE(choose_language(""));

        start();
        drive();
        const gfx::Bitmap before = whole();
        window->menu().choose(tag);
        EXPECT_EQ(ui().latitude_readout().Caption(), latitude);
        EXPECT_EQ(ui().state().language.words.language, tag);
        EXPECT_FALSE(whole() == before);
        EXPECT_TRUE(whole() == started_in_it);
        choose_language("");
    }
}

// Each event changes its part of the state and counts it, and nothing else.
TEST(WindowStateEvents, EachEventChangesItsOwnPart) {
    WindowLayout layout;
    layout.disc = {140, 140, 140};
    layout.phase_max = 280;
    layout.map = {360, 180, 2160, 1080, 484, 508};
    WindowState state = WindowState::initial(layout, LanguageFacts{}, 3);
    EXPECT_EQ(state.phase.value(), layout::kFirstPhase);
    EXPECT_FALSE(state.spot);
    EXPECT_FALSE(state.pressed);
    const Revisions start = state.revisions;

    state.set_phase(200, 4);
    EXPECT_EQ(state.phase.value(), 200);
    EXPECT_EQ(state.month, 4);
    EXPECT_TRUE(state.phase.thumbnails_waning());
    EXPECT_EQ(state.revisions.phase, start.phase + 1);
    EXPECT_EQ(state.revisions.point, start.point);

    state.move_to(100, 45);
    ASSERT_TRUE(state.spot);
    EXPECT_TRUE(state.spot->magnified.over_map);
    ASSERT_TRUE(state.spot->point.latitude);
    EXPECT_EQ(state.spot->point.latitude->degrees, 45);
    EXPECT_TRUE(state.spot->point.latitude->north);
    EXPECT_TRUE(state.spot->point.longitude.west);
    EXPECT_EQ(state.revisions.point, start.point + 1);
    EXPECT_EQ(state.revisions.phase, start.phase + 1);

    // A press waits first, then takes the phase as it is after the wait.
    state.start_press();
    EXPECT_EQ(state.revisions.press_started, start.press_started + 1);
    EXPECT_FALSE(state.pressed);
    state.set_phase(100, 4);
    state.press(150);
    ASSERT_TRUE(state.pressed);
    ASSERT_TRUE(state.pressed->latitude);
    EXPECT_EQ(state.pressed->latitude->degrees, 60);
    EXPECT_FALSE(state.pressed->latitude->north);
    EXPECT_EQ(state.pressed->months[0].turn, month_turns(150, false)[0].turn);
    EXPECT_EQ(state.revisions.press, start.press + 1);
    // The press leaves the point under the mouse as it was.
    EXPECT_EQ(state.spot->row, 45);
}

} // namespace
} // namespace kestavar::testing
