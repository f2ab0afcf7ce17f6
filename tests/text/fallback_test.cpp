// Characters the embedded fonts lack come from the system's fonts, one glyph
// at a time; without such a font the layer says so, and nothing breaks.

#include "assets/fonts.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using forms::Font;
using forms::text::FontFallback;
using forms::text::SystemFont;

constexpr gfx::COLORREF kGround = gfx::RGB(0, 0, 128);
constexpr gfx::COLORREF kInk = gfx::RGB(255, 255, 255);

const Font kArial{"Arial", 8.25, false, 204};
const Font kArialBlack{"Arial Black", 9.75, false, 204};

gfx::Bitmap drawn(const Font& font, const std::string& text) {
    gfx::Bitmap b(120, 30, kGround);
    forms::text::draw(b, b.rect(), b.rect(), font, text, kInk, forms::Alignment::Left, false);
    return b;
}

// Installs a fallback for one test and takes it away again.
class WithFallback {
  public:
    explicit WithFallback(FontFallback* f) { forms::text::set_font_fallback(f); }
    ~WithFallback() { forms::text::set_font_fallback(nullptr); }
};

// Answers every question with the same font, whatever it is.
class FixedAnswer : public FontFallback {
  public:
    explicit FixedAnswer(std::optional<SystemFont> answer) : m_answer(std::move(answer)) {}
    std::optional<SystemFont> font_for(char32_t, bool) override {
        ++asked;
        return m_answer;
    }
    int asked = 0;

  private:
    std::optional<SystemFont> m_answer;
};

std::shared_ptr<const std::vector<std::uint8_t>> bytes(std::vector<std::uint8_t> v) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(v));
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

TEST(FontFallback, WithoutOneAMissingCharacterCannotBeShown) {
    EXPECT_TRUE(forms::text::can_show(kArial, "Январь"));
    EXPECT_TRUE(forms::text::can_show(kArial, ""));
    EXPECT_FALSE(forms::text::can_show(kArial, "1月"));
    EXPECT_FALSE(forms::text::can_show(kArialBlack, "يناير"));
}

TEST(FontFallback, InvisibleMarksNeedNoGlyph) {
    // Direction marks, joiners and the byte order mark draw nothing at all.
    EXPECT_TRUE(forms::text::can_show(kArial, "\u200FMay\u200E\u200D\uFEFF\t"));
    EXPECT_EQ(forms::text::measure(kArial, "May").width,
              forms::text::measure(kArial, "\u200FMay\u2060").width);
}

TEST(FontFallback, AnAnswerThatIsNoUsableFontLeavesTheBox) {
    const gfx::Bitmap box = drawn(kArial, "月");
    const std::vector<std::uint8_t> not_a_font(64, 0xAB);
    const struct {
        const char* what;
        std::optional<SystemFont> answer;
    } cases[] = {
        {"no font", std::nullopt},
        {"no data", SystemFont{nullptr, 0, "none"}},
        {"empty file", SystemFont{bytes({}), 0, "empty"}},
        {"not a font", SystemFont{bytes(not_a_font), 0, "garbage"}},
        {"a font without the character",
         SystemFont{bytes({assets::font_regular().begin(), assets::font_regular().end()}), 0,
                    "embedded"}},
        {"a face index past the file", SystemFont{bytes(not_a_font), 7, "garbage#7"}},
    };
    for (const auto& c : cases) {
        FixedAnswer fallback(c.answer);
        WithFallback installed(&fallback);
        EXPECT_FALSE(forms::text::can_show(kArial, "1月")) << c.what;
        EXPECT_EQ(drawn(kArial, "月").pixels(), box.pixels()) << c.what;
        EXPECT_GE(fallback.asked, 1) << c.what;
    }
}

TEST(FontFallback, TheEmbeddedFontsAreAskedFirst) {
    FixedAnswer fallback(std::nullopt);
    WithFallback installed(&fallback);
    const gfx::Bitmap before = drawn(kArial, "Март May");
    EXPECT_TRUE(forms::text::can_show(kArial, "Март May"));
    EXPECT_EQ(fallback.asked, 0);
    forms::text::set_font_fallback(nullptr);
    EXPECT_EQ(drawn(kArial, "Март May").pixels(), before.pixels());
}

TEST(FontFallback, FontconfigFindsAJapaneseFontForJapaneseMonthNames) {
    // fonts-noto-cjk is installed for this test (scripts/setup.sh).
    auto fallback = make_system_font_fallback();
    const gfx::Bitmap box = drawn(kArial, "1月");
    WithFallback installed(fallback.get());
    for (const Font& font : {kArial, kArialBlack}) {
        EXPECT_TRUE(forms::text::can_show(font, "1月"));
        EXPECT_TRUE(forms::text::can_show(font, "十二月"));
    }
    // The glyph is drawn, about one em wide, where the box stood before.
    const gfx::Bitmap glyph = drawn(kArial, "1月");
    EXPECT_NE(glyph.pixels(), box.pixels());
    const int one = forms::text::measure(kArial, "1").width;
    const int with_month = forms::text::measure(kArial, "1月").width;
    EXPECT_GE(with_month - one, 9);
    EXPECT_LE(with_month - one, 13);
    // The same glyph each time it is asked for.
    EXPECT_EQ(drawn(kArial, "1月").pixels(), glyph.pixels());
}

TEST(FontFallback, FontconfigWithNoFontsAnswersNothing) {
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
}

} // namespace
