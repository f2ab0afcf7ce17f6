// Once pressed, the month strip follows the phase: after a phase change it is
// what a fresh press at the same latitude would draw at the new phase, with
// no yield, no cyan surround and no words of its own; before the first press
// it stays as it starts.

#include "app_fixture.h"

#include "platform/forms/accessible.h"

#include <string>
#include <vector>

namespace kestavar::testing {
namespace {

class Heard : public forms::AccessibilityListener {
  public:
    void announced(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

class StripFollowsPhase : public WindowTest {
  protected:
    void TearDown() override {
        forms::RemoveAccessibilityListener(&heard);
        WindowTest::TearDown();
    }
    Heard heard;
    void restart() {
        host.reset();
        window.reset();
        start();
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < 12; ++i)
            out.push_back(ui().slot_angle(i).Caption());
        return out;
    }
};

TEST_F(StripFollowsPhase, APhaseChangeAfterAPressDrawsWhatAFreshPressWould) {
    // A latitude, the phase pressed at and the phases it then goes through:
    // waxing to waxing, across full Moon to waning and back, to the ends.
    struct Case {
        float y; // the row pressed, in the map's pixels
        int pressed_at;
        std::vector<int> phases; // each set in turn, the last compared
    } cases[] = {
        {30, 29, {100}},   {90, 29, {250}},   {150, 250, {29}},       {0, 140, {141}},
        {179, 141, {140}}, {45, 70, {0, 280}}, {91, 210, {211, 209}}, {60, 5, {30, 60, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.y << ", pressed at " << c.pressed_at);
        restart();
        set_phase(c.pressed_at);
        press_on_map(67, c.y);
        for (const int v : c.phases)
            set_phase(v);
        const gfx::Bitmap followed = window->framebuffer();
        const gfx::Bitmap strip = ui().strip().bitmap();
        const std::vector<std::string> followed_captions = captions();

        // The same, then a fresh press at the same latitude: nothing changes.
        restart();
        set_phase(c.pressed_at);
        press_on_map(67, c.y);
        for (const int v : c.phases)
            set_phase(v);
        press_on_map(200, c.y); // another column of the same row
        EXPECT_TRUE(ui().strip().bitmap() == strip);
        EXPECT_TRUE(window->framebuffer() == followed);
        EXPECT_EQ(captions(), followed_captions);
    }
}

TEST_F(StripFollowsPhase, TheStripShowsTheNewPhaseNotTheOld) {
    start();
    press_on_map(67, 90);
    const gfx::Bitmap waxing = ui().strip().bitmap();
    const std::vector<std::string> waxing_captions = captions();
    set_phase(250);
    EXPECT_FALSE(ui().strip().bitmap() == waxing);
    // Waning: the angles under the slots are the waning ones (the same on the
    // Equator in June and December only, where the crescent stands upright).
    EXPECT_NE(captions(), waxing_captions);
    EXPECT_NE(ui().slot_angle(2).Caption(), waxing_captions[2]);
    // The corners of each slot, outside the disc, keep the strip's navy:
    // the refill turns the disc alone, as a press does.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ui().strip().bitmap().pixel(80 * i + 8, 8), gfx::RGB(0, 0, 128)) << i;
}

TEST_F(StripFollowsPhase, BeforeTheFirstPressTheStripStaysAsItStarts) {
    start();
    const gfx::Bitmap strip = ui().strip().bitmap();
    for (const int v : {100, 250, 0, 280})
        set_phase(v);
    EXPECT_TRUE(ui().strip().bitmap() == strip);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ui().slot_angle(i).Caption(), "*");
}

TEST_F(StripFollowsPhase, NoYieldNoCyanSurroundAndTheWordsSayThePhaseOnly) {
    start();
    press_on_map(67, 30);
    forms::AddAccessibilityListener(&heard);
    // A press waiting in the queue is not run by the phase change: it has no yield.
    const auto map = ui().small_map().rect_on_form();
    host->post(forms::mouse_event(forms::Event::Type::MouseDown, map.left + 10, map.top + 90,
                                  forms::vbLeftButton));
    const std::vector<std::string> waxing = captions();
    set_phase(200);
    EXPECT_EQ(host->pending(), 1u);
    EXPECT_NE(captions(), waxing); // still 60° N, now waning
    // The phase image keeps no cyan: the next phase change's latitudes see none.
    const gfx::Bitmap& image = ui().phase_image().image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixel(x, y), gfx::RGB(0, 255, 255)) << x << "," << y;
    forms::say_due_announcement(UINT64_MAX); // the phase, once it has settled
    ASSERT_EQ(heard.said.size(), 1u);
    EXPECT_EQ(heard.said[0], "Waning, 58 % illuminated");
}

} // namespace
} // namespace kestavar::testing
