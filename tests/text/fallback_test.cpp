// Text the embedded fonts cannot draw goes to the platform a run at a time,
// and comes back as coverage composed like any glyph; without a platform, or
// a font for it, nothing is drawn: never a box.

#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using forms::Font;
using forms::text::FontFallback;
using forms::text::RunImage;
using forms::text::RunStyle;

constexpr gfx::COLORREF kGround = gfx::RGB(0, 0, 128);
constexpr gfx::COLORREF kInk = gfx::RGB(255, 255, 255);

const Font kArial{"Arial", 8.25, false};
const Font kArialBlack{"Arial Black", 9.75, false};

gfx::Bitmap drawn(const Font& font, const std::string& text, int width = 120) {
    gfx::Bitmap b(width, 30, kGround);
    forms::text::draw(b, b.rect(), b.rect(), font, text, kInk, forms::Alignment::Left, false);
    return b;
}

// Installs a fallback for one test and takes it away again.
class WithFallback {
  public:
    explicit WithFallback(FontFallback* f) { forms::text::set_font_fallback(f); }
    ~WithFallback() { forms::text::set_font_fallback(nullptr); }
};

// Draws every run as a solid block and notes what it was asked.
class BlockRuns : public FontFallback {
  public:
    bool has_glyph(char32_t cp) override { return cp != U'\U0010FFFD'; }
    RunImage draw_run(std::u32string_view run, const RunStyle& style) override {
        const std::string size = std::to_string(style.pixel_size);
        asked.push_back(std::u32string(run) + (style.right_to_left ? U" rtl " : U" ltr ") +
                        std::u32string(size.begin(), size.end()) + (style.bold ? U" bold" : U""));
        RunImage image;
        image.left = 1;
        image.top = -4;
        image.width = 5;
        image.height = 3;
        image.advance = 7;
        image.coverage.assign(15, 255);
        return image;
    }
    std::vector<std::u32string> asked;
};

TEST(SystemText, TextTheEmbeddedFontsCannotDrawGoesToThePlatformARunAtATime) {
    const struct {
        const char* caption;
        std::vector<std::u32string> runs;
    } cases[] = {
        {"Январь May", {}},
        {"1月", {U"月 ltr 11"}},
        // What stands between two such characters, letters of the embedded
        // fonts aside, is shaped with them.
        {"1月 2月", {U"月 2月 ltr 11"}},
        {"月 May 日", {U"月 ltr 11", U"日 ltr 11"}},
        {"Degree 51\u066B75", {U"\u066B ltr 11"}},
        // A right-to-left paragraph is the platform's to order, all of it,
        // though the embedded fonts have Hebrew letters.
        {"\u064A\u0646\u0627\u064A\u0631", {U"\u064A\u0646\u0627\u064A\u0631 rtl 11"}},
        {"\u05D9\u05E0\u05D5\u05D0\u05E8", {U"\u05D9\u05E0\u05D5\u05D0\u05E8 rtl 11"}},
        {"May \u05D0\u05D1 2", {U"May \u05D0\u05D1 2 ltr 11"}},
        {"12 \u05D0", {U"12 \u05D0 rtl 11"}},
        // Marks stay on their letter; line breaks end a run.
        {"\u0938\u093F\u0924\u0902\u092C\u0930", {U"\u0938\u093F\u0924\u0902\u092C\u0930 ltr 11"}},
        {"\u0E01\u0E34\u0301x", {U"\u0E01\u0E34\u0301 ltr 11"}},
        {"\u6708\n\u6708\u200D", {U"\u6708 ltr 11", U"\u6708\u200D ltr 11"}},
    };
    for (const auto& c : cases) {
        BlockRuns platform;
        WithFallback installed(&platform);
        drawn(kArial, c.caption);
        EXPECT_EQ(platform.asked, c.runs) << c.caption;
    }
    BlockRuns platform;
    WithFallback installed(&platform);
    drawn(kArialBlack, "月");
    EXPECT_EQ(platform.asked, std::vector<std::u32string>{U"月 ltr 13 bold"});
}

TEST(SystemText, ARunIsComposedInTheLabelsColourOnItsBaseline) {
    BlockRuns platform;
    WithFallback installed(&platform);
    // The run's block starts one pixel right of the pen, four above the
    // baseline (10 px down, for Liberation Sans at 11 px), and the "2" after
    // it seven pixels on.
    const gfx::Bitmap b = drawn(kArial, "月2");
    gfx::Bitmap two(120, 30, kGround);
    forms::text::draw(two, two.rect(), gfx::IntRect{7, 0, 120, 30}, kArial, "2", kInk,
                      forms::Alignment::Left, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool block = x >= 1 && x < 6 && y >= 6 && y < 9;
            EXPECT_EQ(b.pixel(x, y), block ? kInk : two.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(forms::text::measure(kArial, "月2").width,
              7 + forms::text::measure(kArial, "2").width);
}

// Answers with whatever it was given, however wrong.
class BadRuns : public FontFallback {
  public:
    explicit BadRuns(RunImage image) : m_image(std::move(image)) {}
    bool has_glyph(char32_t) override { return true; }
    RunImage draw_run(std::u32string_view, const RunStyle&) override { return m_image; }

  private:
    RunImage m_image;
};

TEST(SystemText, AnAnswerThatIsNoImageDrawsNothing) {
    const gfx::Bitmap ground(120, 30, kGround);
    auto image = [](int w, int h, std::size_t size, float advance) {
        RunImage i;
        i.width = w, i.height = h, i.advance = advance;
        i.coverage.assign(size, 200);
        return i;
    };
    const struct {
        const char* what;
        RunImage image;
    } cases[] = {
        {"nothing", {}},
        {"too little coverage", image(4, 4, 15, 5)},
        {"too much coverage", image(4, 4, 17, 5)},
        {"a negative width", image(-4, -4, 16, 5)},
        {"a run as big as a city", image(1 << 16, 1 << 16, 0, 5)},
        {"no advance", image(0, 0, 0, NAN)},
    };
    for (const auto& c : cases) {
        BadRuns platform(c.image);
        WithFallback installed(&platform);
        EXPECT_EQ(drawn(kArial, "月").pixels(), ground.pixels()) << c.what;
        EXPECT_LE(forms::text::measure(kArial, "月").width, 5) << c.what;
    }
}

TEST(SystemText, NeverABox) {
    // No platform at all: what the embedded fonts lack is not drawn, and
    // cannot be shown.
    const gfx::Bitmap ground(120, 30, kGround);
    EXPECT_EQ(drawn(kArial, "月").pixels(), ground.pixels());
    EXPECT_EQ(drawn(kArial, "May").pixels(), drawn(kArial, "May\U0010FFFD").pixels());
    EXPECT_TRUE(forms::text::can_show(kArial, "Январь"));
    EXPECT_TRUE(forms::text::can_show(kArial, ""));
    EXPECT_FALSE(forms::text::can_show(kArial, "1月"));
    EXPECT_FALSE(forms::text::can_show(kArialBlack, "يناير"));
    // A platform without a font for one character of a run.
    BlockRuns platform;
    WithFallback installed(&platform);
    EXPECT_TRUE(forms::text::can_show(kArial, "1月"));
    EXPECT_FALSE(forms::text::can_show(kArial, "1月\U0010FFFD"));
}

TEST(SystemText, InvisibleMarksNeedNoGlyph) {
    // Direction marks, joiners and the byte order mark draw nothing at all.
    EXPECT_TRUE(forms::text::can_show(kArial, "\u200FMay\u200E\u200D\uFEFF\t"));
    EXPECT_EQ(forms::text::measure(kArial, "May").width,
              forms::text::measure(kArial, "\u200FMay\u2060").width);
}

TEST(SystemText, TheEmbeddedFontsAreAskedFirst) {
    const gfx::Bitmap before = drawn(kArial, "Март May 51.75");
    BlockRuns platform;
    WithFallback installed(&platform);
    EXPECT_TRUE(forms::text::can_show(kArial, "Март May"));
    EXPECT_EQ(drawn(kArial, "Март May 51.75").pixels(), before.pixels());
    EXPECT_TRUE(platform.asked.empty());
}

// The machine's fonts, found by fontconfig, shaped by HarfBuzz and ordered by
// FriBiDi (fonts-noto-cjk and fonts-noto-core, from scripts/setup.sh).
class MachineFonts : public ::testing::Test {
  protected:
    void SetUp() override { forms::text::set_font_fallback(m_fonts.get()); }
    void TearDown() override { forms::text::set_font_fallback(nullptr); }

    RunImage run(std::u32string_view text, bool rtl = false, int px = 40) {
        return m_fonts->draw_run(text, {px, false, rtl});
    }

    // The column of the run's tallest ink, from its left edge.
    static int tallest_column(const RunImage& r) {
        int best = -1, best_x = -1;
        for (int x = 0; x < r.width; ++x) {
            int ink = 0;
            for (int y = 0; y < r.height; ++y)
                ink += r.coverage[std::size_t(y) * r.width + x] > 128;
            if (ink > best) best = ink, best_x = x;
        }
        return best_x;
    }

    std::unique_ptr<FontFallback> m_fonts = make_system_font_fallback();
};

TEST_F(MachineFonts, JapaneseMonthNamesAreDrawnAnEmWide) {
    for (const Font& font : {kArial, kArialBlack}) {
        EXPECT_TRUE(forms::text::can_show(font, "1月"));
        EXPECT_TRUE(forms::text::can_show(font, "十二月"));
    }
    const int one = forms::text::measure(kArial, "1").width;
    const int with_month = forms::text::measure(kArial, "1月").width;
    EXPECT_GE(with_month - one, 10);
    EXPECT_LE(with_month - one, 12);
    const gfx::Bitmap glyph = drawn(kArial, "1月");
    EXPECT_NE(glyph.pixels(), drawn(kArial, "1").pixels());
    EXPECT_EQ(drawn(kArial, "1月").pixels(), glyph.pixels());
}

TEST_F(MachineFonts, ArabicIsJoinedAndReadFromTheRight) {
    // Beh joined to beh is narrower than three lone ones.
    const RunImage lone = run(U"\u0628"), joined = run(U"\u0628\u0628\u0628", true);
    EXPECT_LT(joined.advance, 2.5f * lone.advance);
    // Alef, then a long tatweel: read from the right, the alef's stroke
    // stands at the right end.
    const RunImage alef = run(U"\u0627\u0640\u0640\u0640\u0640\u0640\u0640", true);
    ASSERT_GT(alef.width, 0);
    EXPECT_GT(tallest_column(alef), alef.width * 3 / 4);
    // In a left-to-right paragraph the Arabic word still reads from the right.
    const RunImage in_latin = run(U"\u0627\u0640\u0640\u0640\u0640\u0640\u0640", false);
    EXPECT_GT(tallest_column(in_latin), in_latin.width * 3 / 4);
}

TEST_F(MachineFonts, DevanagariConjunctsAndThaiMarksAreShaped) {
    // Ka, virama and ssa make one conjunct, narrower than the three drawn apart.
    const float apart = run(U"\u0915").advance + run(U"\u094D").advance + run(U"\u0937").advance;
    EXPECT_LT(run(U"\u0915\u094D\u0937").advance, apart - 5);
    // The vowel sign i is written after its consonant and drawn before it:
    // its tall stem is at the left.
    const RunImage ki = run(U"\u0915\u093F");
    ASSERT_GT(ki.width, 0);
    EXPECT_LT(tallest_column(ki), ki.width / 3);
    // Thai: a mark above its consonant adds nothing to the width.
    EXPECT_NEAR(run(U"\u0E01\u0E34").advance, run(U"\u0E01").advance, 1.0f);
}

TEST_F(MachineFonts, WhatNoFontHasIsLeftOut) {
    EXPECT_FALSE(m_fonts->has_glyph(U'\U0010FFFD'));
    EXPECT_TRUE(m_fonts->has_glyph(U'\u0E01'));
    const RunImage with = run(U"\u0E01\U0010FFFD\u0E01"), without = run(U"\u0E01\u0E01");
    EXPECT_EQ(with.width, without.width);
    EXPECT_EQ(with.coverage, without.coverage);
    EXPECT_TRUE(run(U"\U0010FFFD").coverage.empty());
}

// A fontconfig set-up that knows no fonts at all.
std::string empty_fontconfig_file() {
    const auto dir = std::filesystem::temp_directory_path() / "kestavar-no-fonts";
    std::filesystem::create_directories(dir / "cache");
    const auto file = dir / "fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                        << "<fontconfig><cachedir>" << (dir / "cache").string()
                        << "</cachedir></fontconfig>\n";
    return file.string();
}

TEST(SystemTextWithoutFonts, FontconfigWithNoFontsDrawsNothing) {
    const std::string file = empty_fontconfig_file();
    const char* previous = std::getenv("FONTCONFIG_FILE");
    const std::string saved = previous ? previous : "";
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    auto fallback = make_system_font_fallback();
    if (previous)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    WithFallback installed(fallback.get());
    EXPECT_FALSE(forms::text::can_show(kArial, "1月"));
    EXPECT_TRUE(forms::text::can_show(kArial, "Январь"));
    EXPECT_EQ(drawn(kArial, "月").pixels(), gfx::Bitmap(120, 30, kGround).pixels());
}

} // namespace
