// Every embedded picture decodes to its laid-out size with the ground the program expects.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using assets::Id;

enum class Ground { Opaque, Binary, Soft };

struct Expected {
    Id id;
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
static_assert(kPictures.size() == assets::kCount);

class Picture : public testing::TestWithParam<Expected> {};

TEST_P(Picture, IsAnEmbeddedPngOfItsSize) {
    const Expected& e = GetParam();
    auto bytes = assets::encoded(e.id);
    ASSERT_GE(bytes.size(), 8u);
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), bytes.begin()));

    assets::Decoded d = assets::load(e.id);
    EXPECT_EQ(d.pixels.width(), e.width);
    EXPECT_EQ(d.pixels.height(), e.height);
}

TEST_P(Picture, HasTheGroundItsPanelExpects) {
    const Expected& e = GetParam();
    assets::Decoded d = assets::load(e.id);
    const auto& a = d.alpha;
    if (e.ground == Ground::Opaque) {
        EXPECT_TRUE(a.empty()) << "an opaque picture carries no alpha";
        return;
    }
    ASSERT_EQ(a.size(), std::size_t(e.width) * e.height);
    // The ground shows at the corners; the drawing itself is solid somewhere.
    EXPECT_EQ(a.front(), 0);
    EXPECT_EQ(a.back(), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), std::uint8_t{255}), 0);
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
        ASSERT_FALSE(d.alpha.empty()) << e.name;
        int mismatches = 0;
        for (int y = 0; y < e.height; ++y) {
            for (int x = 0; x < e.width; ++x) {
                bool transparent = d.alpha[std::size_t(y) * e.width + x] == 0;
                bool black = d.pixels.pixel(x, y) == gfx::RGB(0, 0, 0);
                mismatches += transparent != black;
            }
        }
        EXPECT_EQ(mismatches, 0) << e.name;
    }
}

} // namespace
