// Voicing: off until switched on, the platform's voice made only then; each
// announcement and each focus said in the words' language, a new one cutting
// off the last; nothing said while a screen reader runs.

#include "form_fixture.h"
#include "platform/forms/accessible.h"
#include "platform/forms/voicing.h"

#include <memory>
#include <string>
#include <vector>

namespace forms_test {
namespace {

// What the voice was told, in order: "say LANGUAGE: TEXT" and "stop".
struct Heard {
    std::vector<std::string> told;
    // Counts calls of the maker, so a test can tell a voice that was never made from one that was
    // made and kept silent.
    int voices_made = 0;
};

class FakeVoice final : public Voice {
  public:
    explicit FakeVoice(Heard& heard) : m_heard(heard) {}
    void speak(const std::string& text, const std::string& language) override {
        m_heard.told.push_back("say " + language + ": " + text);
    }
    void stop() override { m_heard.told.push_back("stop"); }

  private:
    // The record belongs to the fixture and is only referred to here, because ownership of the
    // voice itself goes to whoever called the maker.
    Heard& m_heard;
};

class VoicingTest : public FormTest {
  protected:
    VoicingTest() {
        // With the largest possible time, any announcement left waiting by an earlier test falls
        // due now, before the fake voice is installed, and so cannot turn up in `told`.
        say_due_announcement(UINT64_MAX);
        bar = form.add<HScrollBar>("Bar");
        map = panel(form, 20, 10, 60, 30, kWhite);
        SetKeyboardPointer(map->hWnd(), {0, 0, 60, 30});
        SetAccessibleName(bar->hWnd(), "Phase");
        SetAccessibleText(bar->hWnd(), "Waxing, 20 % illuminated");
        SetAccessibleName(map->hWnd(), "World map");
        SetAccessibleHelp(map->hWnd(), "The arrow keys move the point.");
        SetAccessibleText(map->hWnd(), "Equator, 0° east");
        // The words are English but the language is set to Russian, so "ru-RU" in `told` can only
        // come from this setting.
        SetAccessibleLanguage("ru-RU");
        VoiceMaker maker;
        maker.make = [this]() -> std::unique_ptr<Voice> {
            ++heard.voices_made;
            return std::make_unique<FakeVoice>(heard);
        };
        // Reads the flag when called, so a test can start and stop the screen reader midway.
        maker.screen_reader_running = [this] { return reader_running; };
        SetVoiceMaker(std::move(maker));
    }
    // These settings are made through free functions and outlast the fixture, while the maker's
    // lambdas hold `this` and a test's callback may refer to its locals. They are undone in the
    // body, when `heard` still exists.
    ~VoicingTest() override {
        SetVoicing(false);
        SetVoiceMaker({});
        SetVoicingChanged(nullptr);
        SetAccessibleLanguage("");
    }
    HScrollBar* bar = nullptr;
    PictureBox* map = nullptr;
    Heard heard;
    bool reader_running = false;
};

TEST_F(VoicingTest, OffByDefaultItMakesNoVoiceAndSaysNothing) {
    EXPECT_FALSE(VoicingOn());
    Announce("2° north: January 90°", Announcement::Now);
    key(Key::Tab);
    EXPECT_EQ(heard.voices_made, 0);
    EXPECT_TRUE(heard.told.empty());
}

TEST_F(VoicingTest, OnItSaysWhereTheFocusIsThenEachAnnouncementInTheWordsLanguage) {
    std::vector<bool> marks;
    SetVoicingChanged([&](bool on) { marks.push_back(on); });
    // F8 toggles voicing, and switching on says the focused control at once. The bar gives name
    // and text; the map, reached by Tab, has a help text too and gives three parts.
    key(Key::F8);
    EXPECT_TRUE(VoicingOn());
    key(Key::Tab);
    // Both announcements are made at time 100 and the second replaces the first before it settles,
    // so only "2° north, 0° east" is said when 100 + kSettleMs comes.
    backend.set_time(100);
    Announce("1° north, 0° east", Announcement::WhenSettled);
    Announce("2° north, 0° east", Announcement::WhenSettled);
    say_due_announcement(100 + kSettleMs);
    Announce("2° north: January 90°", Announcement::Now);
    // Switching off adds the final "stop"; the announcement after it leaves no trace.
    key(Key::F8);
    EXPECT_FALSE(VoicingOn());
    Announce("Waning, 40 % illuminated", Announcement::Now);
    EXPECT_EQ(heard.told, (std::vector<std::string>{
                              "say ru-RU: Phase. Waxing, 20 % illuminated",
                              "say ru-RU: World map. Equator, 0° east. The arrow keys move the point.",
                              "say ru-RU: 2° north, 0° east",
                              "say ru-RU: 2° north: January 90°",
                              "stop",
                          }));
    EXPECT_EQ(heard.voices_made, 1); // made once, and kept
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
}

TEST_F(VoicingTest, ItNeverSpeaksOverARunningScreenReader) {
    SetVoicing(true);
    // Voicing stays on, but what comes up while the reader runs is dropped, not saved: neither the
    // 2° announcement nor the move to the map is said after the reader ends.
    reader_running = true;
    Announce("2° north: January 90°", Announcement::Now);
    key(Key::Tab);
    reader_running = false;
    Announce("3° north: January 89°", Announcement::Now);
    EXPECT_EQ(heard.told, (std::vector<std::string>{"say ru-RU: Phase. Waxing, 20 % illuminated",
                                                    "say ru-RU: 3° north: January 89°"}));
}

TEST_F(VoicingTest, WithoutAVoiceItStaysSilentAndTriesOnce) {
    int tries = 0;
    VoiceMaker none;
    none.make = [&]() -> std::unique_ptr<Voice> {
        ++tries;
        return nullptr;
    };
    SetVoiceMaker(std::move(none));
    SetVoicing(true);
    Announce("2° north: January 90°", Announcement::Now);
    Announce("3° north: January 89°", Announcement::Now);
    // Switching on and two announcements give three occasions to want a voice, yet a failed
    // attempt is remembered and the maker is not asked again.
    EXPECT_EQ(tries, 1);
}

} // namespace
} // namespace forms_test
