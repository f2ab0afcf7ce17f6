// The month strip names the months in the user's language when some font can
// show the names, and numbers them when none can.

#include "tests/fixed_services.h"
#include "app/month_caption.h"
#include "app_fixture.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/system/system_services.h"

#include <cstdlib>
#include <string>

namespace kestavar::testing {
namespace {

// Index 0 is January. Each name is the number followed by 月, which the embedded fonts lack, so
// whether the names show rests on the fallback alone.
const std::string kJapanese[12] = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                   "7月", "8月", "9月", "10月", "11月", "12月"};

class NoSystemFonts : public forms::text::FontFallback {
  public:
    bool has_glyph(char32_t) override { return false; }
    forms::text::RunImage draw_run(std::u32string_view, const forms::text::RunStyle&) override {
        return {};
    }
};

// Has a font for everything but the private-use plane.
class AllSystemFonts : public forms::text::FontFallback {
  public:
    // U+F0000 is where the private-use planes begin, so the Arabic separator, U+066B, has a font
    // here and the table's private character has none.
    bool has_glyph(char32_t cp) override { return cp < 0xF0000; }
    forms::text::RunImage draw_run(std::u32string_view, const forms::text::RunStyle&) override {
        return {};
    }
};

// The fallback matters just for characters the embedded fonts lack: a comma is kept with no system
// font at all, while the Arabic separator needs a font that has it. An empty separator becomes a
// full stop whatever the fonts; otherwise 78.25 would read 7825.
TEST(DecimalSeparator, ASeparatorNoFontShowsBecomesAFullStop) {
    NoSystemFonts none;
    AllSystemFonts all;
    const struct {
        const char* locale;
        forms::text::FontFallback* fonts;
        const char* separator;
        const char* shown;
    } cases[] = {
        {"ru-RU", &none, ",", ","},
        {"en-US", &none, ".", "."},
        {"de-CH, once", &none, "’", "’"}, // the embedded fonts have it
        {"ar-SA, no Arabic font", &none, "٫", "."},
        {"ar-SA, with one", &all, "٫", "٫"},
        {"a private character", &all, "󰀁", "."},
        {"nothing at all", &all, "", "."},
    };
    for (const auto& c : cases) {
        forms::text::set_font_fallback(c.fonts);
        sys::FixedServices system;
        system.separator = c.separator;
        EXPECT_EQ(decimal_separator(system, forms::Font{}), c.shown) << c.locale;
    }
    // The fallback is a plain pointer to one of this test's locals, so it is withdrawn before they
    // go. The check in the loop is an EXPECT, which lets a failing case still get here.
    forms::text::set_font_fallback(nullptr);
}

class MonthCaptions : public WindowTest {
  protected:
    void TearDown() override {
        WindowTest::TearDown();
        forms::text::set_font_fallback(nullptr);
    }

    // Fonts and names are set before start() because the captions are chosen while the window
    // starts.
    void start_with(forms::text::FontFallback* fallback) {
        forms::text::set_font_fallback(fallback);
        for (int i = 0; i < 12; ++i)
            services.names[i] = kJapanese[i];
        start();
    }

    gfx::Bitmap strip_names() {
        gfx::Bitmap out(960, 19);
        const gfx::Bitmap& frame = window->framebuffer();
        // The names sit 84 pixels down the strip, so this copies window rows 386 to 404, across
        // twelve slots of 80 pixels.
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 960; ++x)
                out.set_pixel(x, y, frame.pixel(2 + x, 302 + 84 + y));
        return out;
    }
};

TEST_F(MonthCaptions, WithoutAFontForTheNamesTheStripShowsTheMonthNumbers) {
    NoSystemFonts none;
    start_with(&none);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ui().month_name(i).Caption(), std::to_string(i + 1)) << i;
}

// Runs on the machine's real fonts: without one that has 月 the captions would be numbers and the
// test would fail.
TEST_F(MonthCaptions, WithAJapaneseFontTheStripShowsTheJapaneseNames) {
    auto fonts = make_system_font_fallback();
    start_with(fonts.get());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ui().month_name(i).Caption(), kJapanese[i]) << i;
    const gfx::Bitmap named = strip_names();

    // The same strip with numbers differs exactly by the glyph 月 after each number.
    host.reset();
    window.reset();
    NoSystemFonts none;
    // The captions were settled when the first window started, so other fonts need a new window to
    // show the numbers.
    start_with(&none);
    EXPECT_NE(strip_names().pixels(), named.pixels());
}

TEST_F(MonthCaptions, NamesTheEmbeddedFontsCoverNeedNoSystemFont) {
    NoSystemFonts none;
    forms::text::set_font_fallback(&none);
    const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(month_caption(names[m - 1], m, forms::Font{}), names[m - 1]);
}

// The machine's own ja_JP.UTF-8 locale and fontconfig, as the program meets them.
TEST(MonthCaptionsOfTheSystem, JapaneseLocaleWithItsFontsGivesJapaneseNames) {
    const char* saved = std::getenv("LC_ALL");
    // A copy, since setenv may make the pointer from getenv stale. The pointer is still compared
    // with null below, to tell an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    auto system = make_system_services();
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    const std::string january = system->month_name(1);
    const std::string caption = month_caption(january, 1, forms::Font{});
    forms::text::set_font_fallback(nullptr);
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(january, "1月");
    EXPECT_EQ(caption, "1月");
}

} // namespace
} // namespace kestavar::testing
