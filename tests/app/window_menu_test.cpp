// The window's menu: what opens it and what does not (a right click on the
// small map still presses there), what it holds, what its items do, and that
// once closed it leaves the window's pixels as they were.

#include "app/catalogue.h"
#include "app/languages.h"
#include "app_fixture.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"
#include "platform/forms/voicing.h"

#include <string>
#include <vector>

namespace kestavar::testing {
namespace {

using forms::Event;
using forms::MenuItem;

class WindowMenuTest : public WindowTest {
  protected:
    // A language chosen in a test is not the next test's.
    void TearDown() override {
        choose_language("");
        WindowTest::TearDown();
    }
    void post(Event e) {
        host->post(e);
        host->do_events();
    }
    void key(int k, int shift = 0) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = k;
        e.shift = shift;
        post(e);
    }
    void right_click(int x, int y) {
        post(forms::mouse_event(Event::Type::MouseDown, x, y, forms::vbRightButton));
        post(forms::mouse_event(Event::Type::MouseUp, x, y, forms::vbRightButton));
    }
    forms::Menu& menu() { return window->menu().menu(); }
    std::vector<std::string> texts(const std::vector<MenuItem>& items) {
        std::vector<std::string> out;
        for (const MenuItem& i : items)
            out.push_back(i.kind == MenuItem::Kind::Separator ? "--" : i.text);
        return out;
    }
    // The middle of the small map, in the window's pixels.
    std::pair<int, int> map_middle() {
        const gfx::IntRect r = ui().small_map().rect_on_form();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Whether the month strip shows the twelve months' angles of a press.
    bool strip_filled() { return ui().slot_angle(0).Caption() != "*"; }
};

TEST_F(WindowMenuTest, ARightClickOnTheSmallMapStillPressesThereAndOpensNoMenu) {
    start();
    ASSERT_FALSE(strip_filled());
    const auto [x, y] = map_middle();
    right_click(x, y);
    EXPECT_TRUE(strip_filled());
    EXPECT_FALSE(menu().is_open());
    // Pressed on the map and let go beyond it: still the map's press alone.
    post(forms::mouse_event(Event::Type::MouseDown, x, y, forms::vbRightButton));
    post(forms::mouse_event(Event::Type::MouseUp, 700, 500, forms::vbRightButton));
    EXPECT_FALSE(menu().is_open());
}

TEST_F(WindowMenuTest, ARightClickElsewhereShiftF10AndTheMenuKeyOpenIt) {
    start();
    const struct {
        const char* what;
        int x, y; // a right click there, or the keys when x < 0
        int key, shift;
    } cases[] = {
        {"on the binoculars", 700, 500, 0, 0},
        {"on the disc", 80, 100, 0, 0},
        {"on the latitude panel", 800, 40, 0, 0},
        {"on the month strip", 300, 360, 0, 0},
        {"Shift+F10", -1, -1, forms::Key::F10, forms::vbShiftMask},
        {"the Menu key", -1, -1, forms::Key::Menu, 0},
    };
    for (const auto& c : cases) {
        if (c.x >= 0)
            right_click(c.x, c.y);
        else
            key(c.key, c.shift);
        ASSERT_TRUE(menu().is_open()) << c.what;
        const gfx::IntRect box = menu().levels()[0].box;
        if (c.x >= 0) {
            // At the pointer, or moved as far as it must to lie in the window.
            EXPECT_TRUE(box.left == c.x || box.right == c.x) << c.what;
            EXPECT_TRUE(box.top == c.y || box.bottom == c.y) << c.what;
            EXPECT_EQ(menu().highlighted(), nullptr) << c.what;
        } else {
            // At the focus (the slider), its first item lit for the keys.
            const gfx::IntRect slider = ui().slider().rect_on_form();
            EXPECT_EQ(box.left, (slider.left + slider.right) / 2) << c.what;
            ASSERT_NE(menu().highlighted(), nullptr) << c.what;
        }
        key(forms::Key::Escape);
        EXPECT_FALSE(menu().is_open()) << c.what;
    }
    EXPECT_FALSE(strip_filled());
}

TEST_F(WindowMenuTest, ItHoldsTheLanguagesFullScreenTheKeysAndAbout) {
    start();
    window->menu().add([] {
        MenuItem item;
        item.text = "Added";
        return item;
    });
    const std::vector<MenuItem> items = window->menu().items();
    EXPECT_EQ(texts(items),
              (std::vector<std::string>{"Language", "--", "Full screen", "Save picture", "Speak",
                                        "Added", "--", "Keys", "About"}));
    ASSERT_EQ(items[0].kind, MenuItem::Kind::Submenu);
    ASSERT_FALSE(items[0].items.empty());
    // Each language a choice of a radio group, one of them the one in force.
    int chosen = 0;
    for (const MenuItem& language : items[0].items) {
        EXPECT_EQ(language.kind, MenuItem::Kind::Radio) << language.text;
        EXPECT_FALSE(language.text.empty());
        chosen += language.checked;
    }
    EXPECT_EQ(chosen, 1);
}

TEST_F(WindowMenuTest, SpeakIsACheckItemThatSwitchesVoicingAsF8Does) {
    start();
    const auto speak = [&] {
        for (const MenuItem& item : window->menu().items())
            if (item.text == "Speak") return item;
        return MenuItem{};
    };
    ASSERT_EQ(speak().kind, MenuItem::Kind::Check);
    EXPECT_FALSE(speak().checked);
    speak().chosen();
    EXPECT_TRUE(forms::VoicingOn());
    EXPECT_TRUE(speak().checked);
    key(forms::Key::F8);
    EXPECT_FALSE(forms::VoicingOn());
    EXPECT_FALSE(speak().checked);
}

TEST_F(WindowMenuTest, ALanguageChosenInTheMenuIsInForceAndTheMenuSpeaksIt) {
    start();
    int shown = 0;
    window->menu().LanguageChosen = [&] { ++shown; };
    const auto languages = [&] { return window->menu().items()[0].items; };
    const std::size_t count = languages().size();
    ASSERT_GE(count, 31u);
    // Open, into the languages, to the one whose own name is Deutsch.
    key(forms::Key::Menu);
    key(forms::Key::Right);
    std::size_t german = 0;
    while (german < count && languages()[german].text != "Deutsch")
        ++german;
    ASSERT_LT(german, count);
    for (std::size_t i = 0; i < german; ++i)
        key(forms::Key::Down);
    key(forms::Key::Return);
    EXPECT_FALSE(menu().is_open());
    EXPECT_EQ(words().language, "de");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(languages()[german].checked);
    EXPECT_FALSE(languages()[0].checked);
    EXPECT_NE(window->menu().items()[0].text, "Language"); // the menu's own words are German
    // The first choice goes back to the original words; the one in
    // force chosen again changes nothing.
    window->menu().choose("");
    EXPECT_EQ(words().language, "");
    EXPECT_TRUE(languages()[0].checked);
    window->menu().choose("");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(window->menu().items()[0].text, "Language");
}

TEST_F(WindowMenuTest, TheWindowShowsItselfInTheLanguageChosenInTheMenu) {
    start();
    // The languages, then the first that begins with d: Deutsch.
    key(forms::Key::Menu);
    key(forms::Key::Right);
    Event d;
    d.type = Event::Type::Text;
    d.text = U'd';
    post(d);
    key(forms::Key::Return);
    EXPECT_EQ(ui().state().language.words.language, "de");
    EXPECT_EQ(ui().month_name(0).Caption(), "Januar");
    EXPECT_EQ(ui().latitude(Latitude::Equator).caption->Caption(), words().equator);
    // And back to the original words, the first of the languages.
    key(forms::Key::Menu);
    key(forms::Key::Right);
    key(forms::Key::Return);
    EXPECT_EQ(ui().state().language.words.language, "");
    EXPECT_EQ(ui().latitude(Latitude::Equator).caption->Caption(), "Equator");
}

TEST_F(WindowMenuTest, InEveryLanguageTheNotesLinesFitAndRightToLeftOnesReadFromTheRight) {
    // The platform's fonts draw what the program's lack, as in the window.
    const std::unique_ptr<forms::text::FontFallback> fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    start();
    forms::Note& note = window->menu().note();
    for (const Language& language : languages()) {
        ASSERT_TRUE(choose_language(language.tag));
        for (const bool about : {false, true}) {
            if (about)
                window->menu().show_about();
            else
                window->menu().show_keys();
            const int inner = note.box().width() - 2 * forms::Note::kMargin;
            EXPECT_TRUE(gfx::IntRect({0, 0, 965, 611}).contains(note.box())) << language.tag;
            for (const forms::Note::Line& line : note.lines()) {
                const bool one_word = line.text.find(' ') == std::string::npos;
                const forms::Font font{"Arial", 8.25, line.bold};
                EXPECT_TRUE(one_word || forms::text::measure(font, line.text).width <= inner)
                    << language.tag << ": " << line.text;
                EXPECT_EQ(line.text.starts_with("\u200F"), language.right_to_left)
                    << language.tag << ": " << line.text;
            }
            note.close();
        }
    }
    forms::text::set_font_fallback(nullptr);
}

TEST_F(WindowMenuTest, FullScreenIsF11sAndItsMarkShowsWhetherTheWindowIsFullScreen) {
    start();
    const auto full_screen_item = [&] {
        for (const MenuItem& i : window->menu().items())
            if (i.text == "Full screen") return i;
        return MenuItem{};
    };
    EXPECT_EQ(full_screen_item().kind, MenuItem::Kind::Check);
    EXPECT_FALSE(full_screen_item().checked);
    // The keys: open, down past Language and the line, choose.
    key(forms::Key::Menu);
    key(forms::Key::Down);
    key(forms::Key::Return);
    EXPECT_TRUE(backend.full_screen());
    EXPECT_FALSE(menu().is_open());
    EXPECT_TRUE(full_screen_item().checked);
    key(forms::Key::Menu);
    key(forms::Key::Down);
    key(forms::Key::Return);
    EXPECT_FALSE(backend.full_screen());
}

TEST_F(WindowMenuTest, KeysAndAboutShowANoteThatAnyKeyOrPressPutsAway) {
    start();
    const gfx::Bitmap before = window->framebuffer();
    key(forms::Key::Menu);
    key(forms::Key::End);
    key(forms::Key::Up);
    key(forms::Key::Return); // Keys
    forms::Note& note = window->menu().note();
    ASSERT_TRUE(note.is_open());
    EXPECT_EQ(note.title(), "Keys");
    EXPECT_NE(note.text().find("Shift+F10"), std::string::npos);
    // The note lies within the window, and nothing under it reacts to the keys.
    EXPECT_TRUE(gfx::IntRect({0, 0, 965, 611}).contains(note.box()));
    key(forms::Key::Right);
    EXPECT_FALSE(note.is_open());
    EXPECT_EQ(ui().slider().Value(), 29);

    key(forms::Key::Menu);
    key(forms::Key::End);
    key(forms::Key::Return); // About
    ASSERT_TRUE(note.is_open());
    EXPECT_NE(note.text().find("Kestavar " KESTAVAR_VERSION), std::string::npos);
    const auto [x, y] = map_middle();
    post(forms::mouse_event(Event::Type::MouseDown, x, y, forms::vbLeftButton));
    post(forms::mouse_event(Event::Type::MouseUp, x, y, forms::vbLeftButton));
    EXPECT_FALSE(note.is_open());
    EXPECT_FALSE(strip_filled()); // the press that put it away pressed nothing
    EXPECT_TRUE(window->framebuffer() == before);
}

TEST_F(WindowMenuTest, OpenedAndClosedEveryPixelOfTheWindowIsAsBefore) {
    start();
    // Under the menu: the binoculars, the month strip's names and the disc.
    const gfx::Bitmap before = window->framebuffer();
    for (const auto& [x, y] : {std::pair(700, 500), std::pair(300, 380), std::pair(20, 20)}) {
        right_click(x, y);
        ASSERT_TRUE(menu().is_open());
        key(forms::Key::Down);
        key(forms::Key::Right); // the languages
        EXPECT_FALSE(window->framebuffer() == before);
        key(forms::Key::Escape);
        key(forms::Key::Escape);
        ASSERT_FALSE(menu().is_open());
        EXPECT_TRUE(window->framebuffer() == before) << x << "," << y;
    }
}

} // namespace
} // namespace kestavar::testing
