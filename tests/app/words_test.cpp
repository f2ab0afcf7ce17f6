// What the window tells a screen reader: its controls' names and words, which
// follow what the window shows, and an announcement for each change the pupil
// makes, never for start-up.

#include "tests/fixed_services.h"
#include "app_fixture.h"
#include "platform/forms/accessible.h"

#include <string>
#include <vector>

namespace kestavar::testing {
namespace {

class Heard : public forms::AccessibilityListener {
  public:
    void announced(const std::string& text) override { said.push_back({text}); }
    struct Said {
        std::string text;
    };
    std::vector<Said> said;
};

class WordsTest : public WindowTest {
  protected:
    void SetUp() override {
        forms::say_due_announcement(UINT64_MAX); // nothing left over from before
        forms::AddAccessibilityListener(&heard);
    }
    void TearDown() override {
        forms::RemoveAccessibilityListener(&heard);
        WindowTest::TearDown();
    }
    const std::string& text(const forms::Control& c) { return forms::AccessibleText(c.hWnd()); }
    // The run of changes pauses: what waited for it is said.
    void settle() {
        backend.advance(forms::kSettleMs);
        forms::say_due_announcement(backend.now_ms());
    }
    Heard heard;
};

TEST_F(WordsTest, StartUpNamesTheSliderAndTheMapAndAnnouncesNothing) {
    start();
    EXPECT_EQ(forms::AccessibleName(ui().slider().hWnd()), "Phase");
    EXPECT_EQ(text(ui().slider()), "Waxing, 20 % illuminated");
    EXPECT_EQ(forms::AccessibleName(ui().small_map().hWnd()), "World map");
    EXPECT_EQ(text(ui().small_map()), "Equator, 0° east");
    EXPECT_TRUE(heard.said.empty());
}

TEST_F(WordsTest, APhaseChangeIsSaidOnceTheSliderSettles) {
    start();
    set_phase(211);
    EXPECT_EQ(ui().illumination_readout().Caption(), "Illumination 49 %");
    EXPECT_EQ(text(ui().slider()), "Waning, 49 % illuminated");
    EXPECT_TRUE(heard.said.empty());
    EXPECT_EQ(forms::announcement_due_ms(), backend.now_ms() + forms::kSettleMs);
    set_phase(212);
    backend.advance(forms::kSettleMs - 1);
    forms::say_due_announcement(backend.now_ms());
    EXPECT_TRUE(heard.said.empty());
    settle();
    ASSERT_EQ(heard.said.size(), 1u);
    EXPECT_EQ(heard.said[0].text, text(ui().slider()));
    settle();
    EXPECT_EQ(heard.said.size(), 1u);
}

TEST_F(WordsTest, AMoveOnTheMapGivesTheReadOutsInWordsAndAMoveOffItTheEdgeItLeftBy) {
    start(3, ",");
    move_on_map(0.5f, 45);
    EXPECT_EQ(ui().latitude_readout().Caption(), "45° NB");
    EXPECT_EQ(ui().longitude_readout().Caption(), "179,5° W");
    EXPECT_EQ(text(ui().small_map()), "45° north, 179,5° west");
    settle();
    ASSERT_EQ(heard.said.size(), 1u);
    EXPECT_EQ(heard.said[0].text, "45° north, 179,5° west");

    // Off the map the read-outs show the nearest point of its edge, and the
    // words say the same place, as what is shown and what is heard must agree.
    move_on_map(-20, 45);
    EXPECT_EQ(ui().longitude_readout().Caption(), "179° W");
    EXPECT_EQ(text(ui().small_map()), "45° north, 179° west");
    settle();
    ASSERT_EQ(heard.said.size(), 2u);
    EXPECT_EQ(heard.said[1].text, "45° north, 179° west");
}

TEST_F(WordsTest, APressIsSaidAtOnceWithEveryCaptionsAngle) {
    for (const int phase : {29, 250}) {
        start(3, ",");
        set_phase(phase);
        heard.said.clear();
        press_on_map(67, 150);
        // At once, and what the phase and the move waited to say is dropped:
        // the press's words are what the pupil waits for.
        ASSERT_EQ(heard.said.size(), 1u);
        EXPECT_EQ(forms::announcement_due_ms(), std::nullopt);
        const std::string& words = heard.said[0].text;
        EXPECT_TRUE(words.starts_with("60° south: January ")) << words;
        // Month by month, the number the caption shows under the thumbnail.
        std::size_t at = 0;
        for (int slot = 0; slot < 12; ++slot) {
            const std::string caption = ui().slot_angle(slot).Caption();
            ASSERT_TRUE(caption.starts_with("Degree ")) << caption;
            const std::string said = services.names[slot] + " " + caption.substr(7) + "°";
            at = words.find(said, at);
            EXPECT_NE(at, std::string::npos) << phase << ": " << said << " in " << words;
        }
        TearDown();
        SetUp();
    }
}

// A locale that answers differently each time it is asked, as one changed
// while the program runs would.
class ChangingNames : public sys::FixedServices {
  public:
    std::string month_name(int m) override {
        // Keeps m - 1 within the twelve counters.
        if (m < 1 || m > 12) return {};
        return FixedServices::month_name(m) + " (read " + std::to_string(++m_reads[m - 1]) + ")";
    }

  private:
    int m_reads[12] = {};
};

TEST_F(WordsTest, APressNamesTheMonthsTheStripShows) {
    ChangingNames changing;
    sys::set_services(&changing);
    window = std::make_unique<MoonWindow>();
    host = std::make_unique<forms::Host>(*window, backend);
    window->Load();
    press_on_map(67, 150);
    ASSERT_EQ(heard.said.size(), 1u);
    const std::string& words = heard.said[0].text;
    std::size_t at = 0;
    for (int slot = 0; slot < 12; ++slot) {
        const std::string said = ui().month_name(slot).Caption() + " " +
                                 ui().slot_angle(slot).Caption().substr(7) + "°";
        at = words.find(said, at);
        EXPECT_NE(at, std::string::npos) << said << " in " << words;
    }
}

} // namespace
} // namespace kestavar::testing
