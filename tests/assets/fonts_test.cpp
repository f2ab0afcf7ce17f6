// The embedded fonts keep only what stb_truetype reads of the font files in
// assets/fonts: read by stb_truetype, each is the same font as its file, to
// every character's glyph, outline, metrics and kerning.

#include "assets/fonts.h"

#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

// Holds the function rather than its bytes, so the test name can later be chosen by comparing the
// pointer.
struct Embedded {
    const char* file;
    std::span<const std::uint8_t> (*bytes)();
};

// GoogleTest finds this by argument lookup and prints the file name for a parameter instead of the
// struct's raw bytes.
void PrintTo(const Embedded& e, std::ostream* os) {
    *os << e.file;
}

std::vector<unsigned char> read_file(const std::string& path) {
    // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives
    // an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

stbtt_fontinfo font_info(const unsigned char* bytes) {
    stbtt_fontinfo info{};
    // stb_truetype keeps a pointer to these bytes and copies nothing, so they must outlive the
    // returned info. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)));
    return info;
}

class EmbeddedFont : public testing::TestWithParam<Embedded> {
protected:
    void SetUp() override {
        original_bytes = read_file(std::string(KESTAVAR_ASSETS_DIR "/fonts/") + GetParam().file);
        // Stops before stb_truetype reads from an empty vector when the font file is missing.
        ASSERT_GT(original_bytes.size(), 1000u);
        original = font_info(original_bytes.data());
        embedded = font_info(GetParam().bytes().data());
    }
    // A member because `original` points into it for the whole test.
    std::vector<unsigned char> original_bytes;
    stbtt_fontinfo original{}, embedded{};
};

TEST_P(EmbeddedFont, IsSmallerThanItsFile) {
    EXPECT_LT(GetParam().bytes().size(), original_bytes.size());
}

TEST_P(EmbeddedFont, MapsEveryCharacterToTheSameGlyph) {
    // Differences are counted, not reported one by one, since the loop covers over a million code
    // points. Code points without a glyph give 0 and are compared too, so the embedded font may
    // not map extra ones.
    int differ = 0, mapped = 0;
    for (int cp = 0; cp <= 0x10FFFF; ++cp) {
        const int g = stbtt_FindGlyphIndex(&original, cp);
        mapped += g != 0;
        differ += g != stbtt_FindGlyphIndex(&embedded, cp);
    }
    // Without this, two fonts that map nothing would pass as equal.
    EXPECT_GT(mapped, 500);
    EXPECT_EQ(differ, 0);
}

TEST_P(EmbeddedFont, KeepsTheLineMetrics) {
    int a[3], b[3];
    stbtt_GetFontVMetrics(&original, &a[0], &a[1], &a[2]);
    stbtt_GetFontVMetrics(&embedded, &b[0], &b[1], &b[2]);
    EXPECT_EQ(std::vector<int>(a, a + 3), std::vector<int>(b, b + 3));
    // Both scales come from the same division by the font's units per em, so exact equality of the
    // floats is right.
    EXPECT_EQ(stbtt_ScaleForMappingEmToPixels(&original, 16),
              stbtt_ScaleForMappingEmToPixels(&embedded, 16));
}

// A glyph's outline points, box and spacing say everything its pixels come from.
TEST_P(EmbeddedFont, DrawsEveryCharacterAsItsFileDoes) {
    std::vector<int> glyphs;
    for (int cp = 0; cp <= 0x10FFFF; ++cp)
        if (int g = stbtt_FindGlyphIndex(&original, cp); g != 0) glyphs.push_back(g);
    int compared = 0;
    for (int g : glyphs) {
        SCOPED_TRACE(testing::Message() << "glyph " << g);
        int aa, ab, ba, bb;
        stbtt_GetGlyphHMetrics(&original, g, &aa, &ab);
        stbtt_GetGlyphHMetrics(&embedded, g, &ba, &bb);
        ASSERT_EQ(aa, ba);
        ASSERT_EQ(ab, bb);
        // Zeroed because stbtt_GetGlyphBox leaves its outputs alone for a glyph without an
        // outline, such as the space.
        int a[4] = {}, b[4] = {};
        const int has_box = stbtt_GetGlyphBox(&original, g, &a[0], &a[1], &a[2], &a[3]);
        ASSERT_EQ(has_box, stbtt_GetGlyphBox(&embedded, g, &b[0], &b[1], &b[2], &b[3]));
        ASSERT_EQ(std::vector<int>(a, a + 4), std::vector<int>(b, b + 4));
        stbtt_vertex *va = nullptr, *vb = nullptr;
        const int na = stbtt_GetGlyphShape(&original, g, &va);
        const int nb = stbtt_GetGlyphShape(&embedded, g, &vb);
        // The loop indexes both arrays by `na`, so the counts must match first.
        ASSERT_EQ(na, nb);
        for (int i = 0; i < na; ++i) {
            ASSERT_EQ(va[i].type, vb[i].type);
            ASSERT_EQ(std::vector<int>({va[i].x, va[i].y, va[i].cx, va[i].cy}),
                      std::vector<int>({vb[i].x, vb[i].y, vb[i].cx, vb[i].cy}));
        }
        stbtt_FreeShape(&original, va);
        stbtt_FreeShape(&embedded, vb);
        // Counts only glyphs that have an outline, so blank ones cannot satisfy the minimum below.
        compared += na > 0;
    }
    EXPECT_GT(compared, 500);
}

// Every pair of the alphabets the program's languages write in, and the
// punctuation between their words.
TEST_P(EmbeddedFont, KernsEveryPairAsItsFileDoes) {
    std::vector<int> glyphs;
    // The indices come from the original font and are used for both, which holds only while both
    // map characters to the same glyphs, as MapsEveryCharacterToTheSameGlyph checks.
    auto add = [&](int first, int last) {
        for (int cp = first; cp <= last; ++cp)
            if (int g = stbtt_FindGlyphIndex(&original, cp); g != 0) glyphs.push_back(g);
    };
    add(0x20, 0x24F);  // Latin
    add(0x370, 0x3FF); // Greek
    add(0x400, 0x52F); // Cyrillic
    add(0x2010, 0x203A);
    // The ranges hold 560 + 144 + 304 + 43 = 1051 code points, so up to about 1.1 million ordered
    // pairs are compared; hence totals again. The order matters, as "AV" and "VA" are separate
    // pairs.
    int kerned = 0, differ = 0;
    for (int left : glyphs)
        for (int right : glyphs) {
            const int k = stbtt_GetGlyphKernAdvance(&original, left, right);
            kerned += k != 0;
            differ += k != stbtt_GetGlyphKernAdvance(&embedded, left, right);
        }
    // Guards against agreement that comes only from finding no kerning at all.
    EXPECT_GT(kerned, 100);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Fonts, EmbeddedFont,
                         testing::Values(Embedded{"LiberationSans-Regular.ttf", assets::font_regular},
                                         Embedded{"Roboto-Black.ttf", assets::font_black}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file names will not do. Anything but font_regular is called
                             // "Black", so a further font needs a name of its own here.
                             return std::string(info.param.bytes == assets::font_regular ? "Regular"
                                                                                         : "Black");
                         });

} // namespace
