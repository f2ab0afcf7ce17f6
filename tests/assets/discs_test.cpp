// The two Moon pictures feed the chain of key-colour copies, so they must hold exactly to the
// facts below, pixel for pixel.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using gfx::COLORREF;

// The two key colours. A picture pixel that happened to have one of them would be taken for ground
// in a key-colour copy and leave a hole.
constexpr COLORREF kCyan = gfx::RGB(0, 255, 255);
constexpr COLORREF kMagenta = gfx::RGB(255, 0, 255);

// Distance from the disc's centre (70, 70) to the centre of pixel (x, y).
double distance_from_centre(int x, int y) {
    // The half pixel makes the distances symmetric: columns 69 and 70 both lie 0.5 from the
    // centre, and the corner pixel (0, 0) lies about 98.3 away.
    return std::hypot(x + 0.5 - 70.0, y + 0.5 - 70.0);
}

// Taking the strongest channel means a pixel counts as dark only when red, green and blue are all
// low.
int max_channel(COLORREF c) {
    return std::max({gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c)});
}

TEST(Discs, HoldNeitherKeyColour) {
    for (assets::Id id : {assets::Id::DarkDisc, assets::Id::BrightDisc}) {
        assets::Decoded d = assets::load(id);
        const auto& px = d.pixels.pixels();
        EXPECT_EQ(std::count(px.begin(), px.end(), kCyan), 0);
        EXPECT_EQ(std::count(px.begin(), px.end(), kMagenta), 0);
    }
}

TEST(Discs, DarkDiscIsBlackBeyondItsRadius) {
    assets::Decoded d = assets::load(assets::Id::DarkDisc);
    ASSERT_EQ(d.pixels.width(), 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (distance_from_centre(x, y) > 70.0) {
                // Near black is enough here, up to 20 in a channel, whereas the bright disc below
                // must be exactly 0.
                ASSERT_LE(max_channel(d.pixels.pixel(x, y)), 20) << x << "," << y;
            }
}

TEST(Discs, BrightDiscIsExactlyBlackBeyond71Pixels) {
    assets::Decoded d = assets::load(assets::Id::BrightDisc);
    ASSERT_EQ(d.pixels.width(), 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (distance_from_centre(x, y) > 71.0) {
                ASSERT_EQ(d.pixels.pixel(x, y), gfx::RGB(0, 0, 0)) << x << "," << y;
            }
}

// Widest run of pixels brighter than `threshold` along the middle row.
int width_across(const gfx::Bitmap& b, int threshold) {
    // Measures from the first bright pixel to the last, so dark gaps between them do not shorten
    // it: bright pixels at 3 and 137 alone give 135. -1 marks that none was found, which gives 0.
    int first = -1, last = -1;
    for (int x = 0; x < b.width(); ++x) {
        if (max_channel(b.pixel(x, 70)) > threshold) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(Discs, BrightDiscFillsTheSquareInLightTones) {
    assets::Decoded d = assets::load(assets::Id::BrightDisc);
    EXPECT_GE(width_across(d.pixels, 100), 138);
    // Averages only within 65 pixels, clear of the rim. The division drops the fraction, so the
    // mean must reach 171 to pass.
    long sum = 0, n = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (distance_from_centre(x, y) < 65.0) {
                sum += max_channel(d.pixels.pixel(x, y));
                ++n;
            }
    EXPECT_GT(sum / n, 170) << "white with grey maria";
}

TEST(Discs, DarkDiscIsADimDiscAbout136PixelsAcross) {
    assets::Decoded d = assets::load(assets::Id::DarkDisc);
    // The threshold is as low as 8 because this disc's tones stay at 90 or below; the 100 used for
    // the bright disc would find nothing.
    int across = width_across(d.pixels, 8);
    EXPECT_GE(across, 132);
    EXPECT_LE(across, 140);
    int brightest = 0;
    for (COLORREF c : d.pixels.pixels())
        brightest = std::max(brightest, max_channel(c));
    EXPECT_LE(brightest, 90) << "almost black tones";
}

} // namespace
