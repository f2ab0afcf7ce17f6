// Every embedded picture decodes to its laid-out size with the ground the program expects.

#include "assets/assets.h"
#include "tests/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using assets::Id;

// Opaque pictures carry no alpha plane, Binary ones hold only 0 and 255 in it, and Soft ones may
// hold values in between.
enum class Ground { Opaque, Binary, Soft };

struct Expected {
    Id id;
    // Serves both as the test's name and, with ".png" added, as the name of the file the picture
    // is compared with.
    const char* name;
    int width;
    int height;
    Ground ground;
};

constexpr std::array kPictures = {
    Expected{Id::IconLarge, "icon_large", 103, 100, Ground::Soft},
    Expected{Id::IconSmall, "icon_small", 32, 32, Ground::Soft},
    Expected{Id::DarkDisc, "dark_disc", 140, 140, Ground::Opaque},
    Expected{Id::BrightDisc, "bright_disc", 140, 140, Ground::Opaque},
    Expected{Id::WorldSmall, "world_small", 360, 180, Ground::Opaque},
    Expected{Id::WorldLarge, "world_large", 2160, 1080, Ground::Opaque},
    Expected{Id::PolarBear, "polar_bear", 103, 103, Ground::Binary},
    Expected{Id::Children, "children", 71, 60, Ground::Opaque},
    Expected{Id::Camel, "camel", 42, 60, Ground::Opaque},
    Expected{Id::Giraffe, "giraffe", 45, 60, Ground::Opaque},
    Expected{Id::Kangaroo, "kangaroo", 60, 60, Ground::Opaque},
    Expected{Id::Lighthouse, "lighthouse", 61, 60, Ground::Opaque},
    Expected{Id::Penguin, "penguin", 105, 124, Ground::Binary},
    Expected{Id::ArrowUp, "arrow_up", 74, 67, Ground::Binary},
    Expected{Id::ArrowDown, "arrow_down", 74, 67, Ground::Binary},
};
// Adding a picture to the assets without a row here stops the build, so no new one goes untested.
static_assert(kPictures.size() == assets::kCount);

class Picture : public testing::TestWithParam<Expected> {};

TEST_P(Picture, IsEmbeddedAtItsSize) {
    const Expected& e = GetParam();
    auto bytes = assets::encoded(e.id);
    // Makes sure the four layout letters read below are there.
    ASSERT_GE(bytes.size(), 8u);
    // The maps as runs, the discs as palette indices, the rest as pixels.
    const bool map = e.id == Id::WorldLarge || e.id == Id::WorldSmall;
    const bool disc = e.id == Id::DarkDisc || e.id == Id::BrightDisc;
    const std::string layout = map ? "KRUN" : disc ? "KIDX" : "KPIX";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), layout) << e.name;

    assets::Decoded d = assets::load(e.id);
    EXPECT_EQ(d.pixels.width(), e.width);
    EXPECT_EQ(d.pixels.height(), e.height);
}

TEST_P(Picture, HasTheGroundItsPanelExpects) {
    const Expected& e = GetParam();
    assets::Decoded d = assets::load(e.id);
    const auto& a = d.alpha;
    // Must return here: with an empty alpha plane, front() and back() below would be undefined.
    if (e.ground == Ground::Opaque) {
        EXPECT_TRUE(a.empty()) << "an opaque picture carries no alpha";
        return;
    }
    // One alpha byte for each pixel, which the row by row index y * width + x relies on.
    ASSERT_EQ(a.size(), std::size_t(e.width) * e.height);
    // The ground shows at the corners; the drawing itself is solid somewhere.
    EXPECT_EQ(a.front(), 0);
    EXPECT_EQ(a.back(), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), std::uint8_t{255}), 0);
    // Soft pictures skip this, as their edges may be partly transparent.
    if (e.ground == Ground::Binary) {
        auto partial =
            std::count_if(a.begin(), a.end(), [](std::uint8_t v) { return v != 0 && v != 255; });
        EXPECT_EQ(partial, 0) << "transparency is all or nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(All, Picture, testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that treats black as the transparent colour, as the panels' older picture format did,
// must see the same shape as one that reads the alpha.
TEST(TransparentGround, IsBlackAndNothingElseIs) {
    for (const Expected& e : kPictures) {
        if (e.ground != Ground::Binary) continue;
        assets::Decoded d = assets::load(e.id);
        // The loops index the alpha plane directly, so a missing one has to end the test here.
        ASSERT_FALSE(d.alpha.empty()) << e.name;
        int mismatches = 0;
        for (int y = 0; y < e.height; ++y) {
            for (int x = 0; x < e.width; ++x) {
                bool transparent = d.alpha[std::size_t(y) * e.width + x] == 0;
                bool black = d.pixels.pixel(x, y) == gfx::RGB(0, 0, 0);
                // Counts both kinds of mismatch: a solid black pixel, which the black-keyed reader
                // would see as a hole, and a transparent pixel with a colour, which it would draw.
                mismatches += transparent != black;
            }
        }
        EXPECT_EQ(mismatches, 0) << e.name;
    }
}

} // namespace

namespace {

std::vector<std::uint8_t> read_file(const std::string& path) {
    // Read unchanged in binary mode. A missing file gives an empty vector, which the tests that
    // compare with a PNG check for first.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A PNG file's pixels, and its alpha when any pixel is not opaque, read by
// stb_image: what the program showed when it decoded its PNG files itself.
assets::Decoded png_picture(const std::vector<std::uint8_t>& png) {
    std::optional<png_file::Picture> picture = png_file::decode(png);
    // A PNG that fails to decode becomes an empty picture, which the callers catch by its width.
    if (!picture) return {};
    return {std::move(picture->pixels), std::move(picture->alpha)};
}

// The map stored as runs is the map drawn in the PNG, pixel for pixel.
TEST(Runs, LargeMapEqualsItsPng) {
    const auto png = read_file(KESTAVAR_ASSETS_DIR "/world_large.png");
    ASSERT_FALSE(png.empty());
    const assets::Decoded from_png = png_picture(png);
    const assets::Decoded from_runs = assets::load(Id::WorldLarge);
    // Checked before the pixels, so that two failed decodes, both empty, cannot pass as equal.
    ASSERT_EQ(from_png.pixels.width(), 2160);
    EXPECT_TRUE(from_runs.alpha.empty());
    EXPECT_TRUE(from_runs.pixels == from_png.pixels);
}

// One broken input and a few words on what is broken. In the parameterised suites the words also
// become the test's name, so they must differ within a suite.
struct Malformed {
    const char* what;
    std::vector<std::uint8_t> data;
};

// Every picture as embedded is the picture in its PNG file: the same pixels,
// and the same alpha where the PNG has any transparency.
TEST(Pixels, EveryPictureEqualsItsPng) {
    for (const Expected& e : kPictures) {
        const auto png = read_file(std::string(KESTAVAR_ASSETS_DIR "/") + e.name + ".png");
        ASSERT_FALSE(png.empty()) << e.name;
        const assets::Decoded from_png = png_picture(png);
        const assets::Decoded embedded = assets::load(e.id);
        // Without this, an empty PNG picture and an empty embedded one would compare equal.
        ASSERT_EQ(from_png.pixels.width(), e.width) << e.name;
        EXPECT_TRUE(embedded.pixels == from_png.pixels) << e.name;
        EXPECT_EQ(embedded.alpha, from_png.alpha) << e.name;
    }
}

// A 2 x 1 picture, red then green, with an alpha plane when `alpha` is set.
std::vector<std::uint8_t> small_pixels(bool alpha) {
    // The letters take bytes 0 to 3, width and height two bytes each with the low one first, and
    // the alpha flag is byte 8. Pixels follow from byte 9, three bytes each, so the picture is 15
    // bytes long, or 17 with its two alpha bytes.
    std::vector<std::uint8_t> d = {'K', 'P', 'I', 'X', 2, 0, 1, 0, alpha, 255, 0, 0, 0, 255, 0};
    if (alpha) d.insert(d.end(), {0, 200});
    return d;
}

TEST(Pixels, DecodeWithAndWithoutAlpha) {
    for (bool alpha : {false, true}) {
        const assets::Decoded d = assets::decode(small_pixels(alpha));
        ASSERT_EQ(d.pixels.width(), 2);
        ASSERT_EQ(d.pixels.height(), 1);
        EXPECT_EQ(d.pixels.pixel(0, 0), gfx::RGB(255, 0, 0));
        EXPECT_EQ(d.pixels.pixel(1, 0), gfx::RGB(0, 255, 0));
        // Without the flag the alpha must come back empty rather than filled with 255.
        const std::vector<std::uint8_t> expected_alpha =
            alpha ? std::vector<std::uint8_t>{0, 200} : std::vector<std::uint8_t>{};
        EXPECT_EQ(d.alpha, expected_alpha);
    }
}

TEST(Pixels, MalformedGiveAnEmptyPicture) {
    // Overwrites one byte of the 15-byte picture: with(4, 0) makes the width 0, and with(8, 1)
    // promises an alpha plane that is not there.
    auto with = [](std::size_t at, std::uint8_t value) {
        auto d = small_pixels(false);
        d[at] = value;
        return d;
    };
    // Takes bytes off the end. cut(false, 7) leaves 8 of 15, so the header ends just before its
    // flag.
    auto cut = [](bool alpha, std::size_t drop) {
        auto d = small_pixels(alpha);
        d.resize(d.size() - drop);
        return d;
    };
    // 18 bytes where 17 are due: the length has to match exactly, not merely suffice.
    auto longer = small_pixels(true);
    longer.push_back(0);
    // The largest size claims 65535 x 65535 pixels, about 12.9 billion bytes of colour, with none
    // following. It has to be refused from the length, before room for it is made.
    const Malformed cases[] = {
        {"only the magic", {'K', 'P', 'I', 'X'}},
        {"header cut short", cut(false, 7)},
        {"a pixel short", cut(false, 3)},
        {"a byte short", cut(false, 1)},
        {"alpha cut short", cut(true, 1)},
        {"alpha plane missing", with(8, 1)},
        {"unknown flag", with(8, 2)},
        {"zero width", with(4, 0)},
        {"one byte too many", longer},
        {"largest size, no pixels", {'K', 'P', 'I', 'X', 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"neither form: a PNG file", read_file(KESTAVAR_ASSETS_DIR "/camel.png")},
        {"nothing", {}},
    };
    for (const Malformed& m : cases) {
        // Bad data is reported by an empty picture, so callers test the result for emptiness.
        const assets::Decoded d = assets::decode(m.data);
        EXPECT_TRUE(d.pixels.empty()) << m.what;
        EXPECT_TRUE(d.alpha.empty()) << m.what;
    }
}

// A 3 x 2 picture: four red pixels, then two blue.
std::vector<std::uint8_t> small_runs() {
    // After the size, byte 8 holds 1 for a palette of two colours, which fill bytes 9 to 14. Each
    // run is then a colour index and a length: 0, 4 is four red pixels and 1, 2 is two blue. The
    // edits further down count on these positions and on the total of 19 bytes.
    return {'K', 'R', 'U', 'N', 3, 0, 2, 0, 1, 255, 0, 0, 0, 0, 255, 0, 4, 1, 2};
}

TEST(Runs, DecodeRowAfterRow) {
    const assets::Decoded d = assets::decode(small_runs());
    ASSERT_EQ(d.pixels.width(), 3);
    ASSERT_EQ(d.pixels.height(), 2);
    const gfx::COLORREF red = gfx::RGB(255, 0, 0), blue = gfx::RGB(0, 0, 255);
    // The red run of four crosses the row end: three pixels fill row 0 and the fourth is (0, 1).
    // The blue run takes the last two.
    EXPECT_EQ(d.pixels.pixel(0, 0), red);
    EXPECT_EQ(d.pixels.pixel(0, 1), red);
    EXPECT_EQ(d.pixels.pixel(1, 1), blue);
    EXPECT_EQ(d.pixels.pixel(2, 1), blue);
}

class BadRuns : public testing::TestWithParam<Malformed> {};

TEST_P(BadRuns, GiveAnEmptyPicture) {
    const assets::Decoded d = assets::decode(GetParam().data);
    EXPECT_TRUE(d.pixels.empty());
    EXPECT_TRUE(d.alpha.empty());
}

// Removes `drop` bytes at `at`, then puts `with` in their place. With `drop` 0 it only inserts,
// and with an empty `with` it only removes. `at + drop` may not exceed the 19 bytes of
// small_runs().
std::vector<std::uint8_t> edited(std::size_t at, std::vector<std::uint8_t> with,
                                 std::size_t drop = 0) {
    auto data = small_runs();
    data.erase(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + drop));
    data.insert(data.begin() + std::ptrdiff_t(at), with.begin(), with.end());
    return data;
}

// The six pixels must be filled exactly. Setting byte 18, the blue run's length, to 1 gives 4 + 1
// = 5 and to 3 gives 7; both are refused. Byte 17 is that run's colour, and 2 lies beyond the
// palette's 0 and 1. In a length, a byte with its top bit set means another follows, so 0x80, 0x80
// at the end of the data never finishes.
INSTANTIATE_TEST_SUITE_P(
    All, BadRuns,
    testing::Values(Malformed{"only the magic", {'K', 'R', 'U', 'N'}},
                    Malformed{"header cut short", edited(7, {}, 12)},
                    Malformed{"palette cut short", edited(12, {}, 7)},
                    Malformed{"no runs", edited(15, {}, 4)},
                    Malformed{"runs fall short", edited(18, {1}, 1)},
                    Malformed{"runs run over", edited(18, {3}, 1)},
                    Malformed{"colour beyond the palette", edited(17, {2}, 1)},
                    Malformed{"run of nothing", edited(17, {1, 0, 1}, 0)},
                    Malformed{"length never ends", edited(18, {0x80, 0x80}, 1)},
                    Malformed{"length beyond any picture",
                              edited(16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 1)},
                    Malformed{"zero width", edited(4, {0, 0}, 2)},
                    Malformed{"too large to make",
                              {'K', 'R', 'U', 'N', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x81,
                               0x80, 0xFC, 0xFF, 0x0F}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name, so "runs fall short"
        // becomes "runs_fall_short". The cast is there because isalnum is undefined for negative
        // values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum((unsigned char)*c) ? *c : '_';
        return name;
    });

// A 3 x 2 picture in palette indices: red, blue, red, then blue, blue, red.
std::vector<std::uint8_t> small_indices() {
    // The header and palette are laid out as in small_runs(), but from byte 15 there is one index
    // for each pixel, 0 for red and 1 for blue. That makes 15 + 6 = 21 bytes.
    return {'K', 'I', 'D', 'X', 3, 0, 2, 0, 1, 255, 0, 0, 0, 0, 255, 0, 1, 0, 1, 1, 0};
}

TEST(Indices, DecodeEachPixelsColour) {
    const assets::Decoded d = assets::decode(small_indices());
    // The size is settled first, so the loops below read only pixels that exist.
    ASSERT_EQ(d.pixels.width(), 3);
    ASSERT_EQ(d.pixels.height(), 2);
    EXPECT_TRUE(d.alpha.empty());
    const gfx::COLORREF red = gfx::RGB(255, 0, 0), blue = gfx::RGB(0, 0, 255);
    // Indexed by row and then column, the other way round from pixel(x, y). The rows differ, so
    // swapped or repeated rows would show.
    const gfx::COLORREF expected[2][3] = {{red, blue, red}, {blue, blue, red}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(d.pixels.pixel(x, y), expected[y][x]) << x << ", " << y;
}

class BadIndices : public testing::TestWithParam<Malformed> {};

TEST_P(BadIndices, GiveAnEmptyPicture) {
    const assets::Decoded d = assets::decode(GetParam().data);
    EXPECT_TRUE(d.pixels.empty());
    EXPECT_TRUE(d.alpha.empty());
}

// Works as edited() does, on the 21 bytes of small_indices(). `at` may be 21, which appends.
std::vector<std::uint8_t> edited_indices(std::size_t at, std::vector<std::uint8_t> with,
                                         std::size_t drop = 0) {
    auto data = small_indices();
    data.erase(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + drop));
    data.insert(data.begin() + std::ptrdiff_t(at), with.begin(), with.end());
    return data;
}

// Exactly six indices must follow the palette: dropping byte 20 leaves five, and adding one at 21
// makes seven. Cutting from byte 12 leaves only the first of the two colours, and a 2 at byte 17
// points past them.
INSTANTIATE_TEST_SUITE_P(
    All, BadIndices,
    testing::Values(Malformed{"only the magic", {'K', 'I', 'D', 'X'}},
                    Malformed{"header cut short", edited_indices(7, {}, 14)},
                    Malformed{"palette cut short", edited_indices(12, {}, 9)},
                    Malformed{"an index missing", edited_indices(20, {}, 1)},
                    Malformed{"an index too many", edited_indices(21, {0}, 0)},
                    Malformed{"index beyond the palette", edited_indices(17, {2}, 1)},
                    Malformed{"zero width", edited_indices(4, {0, 0}, 2)},
                    Malformed{"zero height", edited_indices(6, {0, 0}, 2)}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Spaces are not allowed in a test name, so "zero width" runs as "zero_width".
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

} // namespace
