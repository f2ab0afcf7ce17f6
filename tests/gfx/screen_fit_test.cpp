// The window on a whole screen: where it lies, how a screen position maps
// back to a window pixel, and the area average that draws it.

#include "platform/gfx/screen_fit.h"
#include "platform/gfx/screen_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The side that runs out first sets the scale, the other is rounded down and the spare space is
// split. On 1920 x 1080 the width is 1080 * 965 / 611 = 1705, the left margin (1920 - 1705) / 2 =
// 107, and the right edge 107 + 1705 = 1812.
TEST(ScreenFit, TheWindowIsAsLargeAsFitsCentredWithItsProportions) {
    const struct {
        int screen_width, screen_height;
        // Left, top, right and bottom, with right and bottom just past the last pixel. A screen
        // without width expects the empty rectangle.
        gfx::IntRect shown;
    } cases[] = {
        {1920, 1080, {107, 0, 1812, 1080}}, // a projector: the height decides
        {1024, 768, {0, 60, 1024, 708}},    // 4:3: the width decides
        {1930, 1222, {0, 0, 1930, 1222}},   // exactly twice the window
        {965, 611, {0, 0, 965, 611}},       // exactly the window
        {3840, 2160, {214, 0, 3625, 2160}},
        {800, 2000, {0, 747, 800, 1253}},
        {0, 1080, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::fit_on_screen(965, 611, c.screen_width, c.screen_height), c.shown)
            << c.screen_width << " x " << c.screen_height;
}

// The requested scale is kept if the whole window fits, or if either usable side is not positive.
// Otherwise the tighter side decides and the other is rounded down: 964 columns give 964 * 611 /
// 965 = 610 rows.
TEST(ScreenFit, AWindowLargerThanItsAreaOpensAsLargeAsFitsElseAtItsScale) {
    // Usable areas are the work area less the frame: a netbook's panel, a
    // caption bar of 23 to 31 pixels.
    const struct {
        int scale, usable_width, usable_height;
        gfx::ClientSize client;
        // True in this table just where the client is 965 x 611 times the scale, the sizes at
        // which a window pixel fills a whole block.
        bool blocks;
    } cases[] = {
        {1, 1280, 1024, {965, 611}, true},   // it fits: one pixel per pixel
        {1, 965, 611, {965, 611}, true},     // exactly
        {2, 1930, 1222, {1930, 1222}, true}, // exactly, at scale 2
        {1, 800, 600, {800, 506}, false},    // the width decides
        {1, 800, 569, {800, 506}, false},    // 800 x 600 less a caption
        {1, 1024, 569, {898, 569}, false},   // 1024 x 600: the height decides
        {1, 964, 611, {964, 610}, false},    // one column short
        {1, 965, 610, {963, 610}, false},    // one row short
        {1, 320, 200, {315, 200}, false},
        {3, 1280, 1024, {1280, 810}, false}, // a scale the caller did not reduce
        {1, 0, 0, {965, 611}, true},         // nothing known: as asked
        {2, -5, 900, {1930, 1222}, true},
        {1, 1, 1, {1, 1}, false},            // never nothing at all
    };
    for (const auto& c : cases) {
        const gfx::ClientSize client =
            gfx::client_size(965, 611, c.scale, c.usable_width, c.usable_height);
        EXPECT_EQ(client, c.client) << c.scale << " in " << c.usable_width << " x " << c.usable_height
                                    << ": " << client.width << " x " << client.height;
        EXPECT_EQ(gfx::shows_blocks(client, 965, 611, c.scale), c.blocks);
        // An area with a side of zero or less sets no limit, because the full requested size is
        // returned for it.
        if (c.usable_width > 0 && c.usable_height > 0) {
            EXPECT_LE(client.width, std::max(1, c.usable_width));
            EXPECT_LE(client.height, std::max(1, c.usable_height));
        }
    }
}

// The origin of 5 is added to the position and passed as the offset, so it has to cancel out.
// Negative positions are included because they must round down, not towards zero: at scale 2, -1
// belongs to pixel -1, not to pixel 0.
TEST(ScreenFit, AtAWholeScaleAScreenPositionMapsAsTheCrispWindowDoes) {
    for (int scale = 1; scale <= 3; ++scale)
        for (int p = -7; p < 40; ++p)
            EXPECT_EQ(gfx::to_window_pixel(p + 5, 5, 20 * scale, 20), gfx::to_form_pixel(p, scale))
                << p << " at " << scale;
}

TEST(ScreenFit, AtAFractionalScaleEveryWindowPixelCanBePointedAt) {
    const struct {
        int size, shown;
    } cases[] = {{965, 1705}, {611, 1080}, {965, 1024}, {611, 648}, {965, 360}, {611, 228}};
    for (const auto& c : cases) {
        // Counts how many screen positions land on each window pixel, to find pixels that can't be
        // reached.
        std::vector<int> hits(std::size_t(c.size), 0);
        int previous = -1;
        for (int i = 0; i < c.shown; ++i) {
            const int w = gfx::to_window_pixel(i, 0, c.shown, c.size);
            ASSERT_GE(w, previous) << "in order, at " << i;
            // An assertion that stops the test, since w is the index into hits on the next line.
            ASSERT_LT(w, c.size);
            ++hits[std::size_t(w)];
            previous = w;
        }
        // Positions one step outside the picture must map outside the window too, rather than be
        // clamped onto its edge pixels.
        EXPECT_LT(gfx::to_window_pixel(-1, 0, c.shown, c.size), 0);
        EXPECT_GE(gfx::to_window_pixel(c.shown, 0, c.shown, c.size), c.size);
        // With fewer screen positions than window pixels some pixels can't be hit: 360 positions
        // can't reach 965 columns. Only order and range are checked for those sizes.
        if (c.shown < c.size) continue;
        for (int j = 0; j < c.size; ++j)
            EXPECT_GT(hits[std::size_t(j)], 0)
                << "window pixel " << j << " of " << c.size << " shown " << c.shown;
    }
}

// Weights are fixed-point fractions with 65536 standing for one. For 2 pixels shown on 3, the
// outer screen pixels each take one window pixel whole and the middle one takes half of each.
TEST(ScreenFit, EachScreenPixelWeighsTheWindowPixelsItCovers) {
    const struct {
        int size, shown;
    } cases[] = {{965, 1705}, {611, 1080}, {965, 360}, {2, 3}, {3, 2}, {10, 30}, {7, 7}};
    for (const auto& c : cases) {
        const gfx::AreaWeights weights(c.size, c.shown);
        // Sums by window pixel what the inner loop sums by screen pixel, so the same weights are
        // checked along both directions.
        std::vector<std::uint64_t> coverage(std::size_t(c.size), 0);
        for (int i = 0; i < c.shown; ++i) {
            std::uint32_t total = 0;
            for (int k = 0; k < weights.count(i); ++k) {
                total += weights.weights(i)[k];
                coverage[std::size_t(weights.first(i) + k)] += weights.weights(i)[k];
            }
            // The sum has to be exact, not close: a total even slightly under 65536 could darken a
            // flat colour by one step.
            ASSERT_EQ(total, 65536u) << i;
        }
        // Every window pixel counts as much as the screen pixels it lies under, none dropped.
        for (int j = 0; j < c.size; ++j) {
            // For 2 shown on 3 this is 98304: one full screen pixel of 65536 and half of another.
            // The tolerance, here 10, leaves room for rounding the single weights.
            const double expected = 65536.0 * c.shown / c.size;
            EXPECT_NEAR(double(coverage[std::size_t(j)]), expected, 2.0 * (c.size + c.shown))
                << j << " of " << c.size << " shown " << c.shown;
        }
    }
}

// Draws the frame, or the given area of it, into a new picture of the shown size. The default area
// is far larger than the pictures used here, so it stands for all of the screen.
std::vector<std::uint32_t> resampled(const std::vector<std::uint32_t>& frame, int width,
                                     int height, int shown_width, int shown_height,
                                     gfx::IntRect area = {0, 0, 1 << 20, 1 << 20}) {
    // The fill value makes a pixel that was never written show up in the comparison.
    std::vector<std::uint32_t> out(std::size_t(shown_width) * shown_height, 0xDEADBEEF);
    gfx::resample_area(frame.data(), width, gfx::AreaWeights(width, shown_width),
                       gfx::AreaWeights(height, shown_height), area, out.data(), shown_width);
    return out;
}

TEST(ScreenFit, TwoPixelsOnThreeBlendOnlyWhereTheyMeet) {
    const std::vector<std::uint32_t> frame{0xFF000000, 0xFFFFFFFF};
    // The middle pixel averages 0 and 255 to 127.5, which rounds up to 0x80.
    EXPECT_EQ(resampled(frame, 2, 1, 3, 1),
              (std::vector<std::uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
    // Three on two: each screen pixel two thirds of one and a third of the next.
    const std::vector<std::uint32_t> three{0x000000, 0x0000FF, 0x00FF00};
    // Each channel is averaged by itself. The second pixel takes a third of 0xFF in the low byte,
    // 0x55, and two thirds of 0xFF in the next, 0xAA.
    EXPECT_EQ(resampled(three, 3, 1, 2, 1), (std::vector<std::uint32_t>{0x000055, 0x00AA55}));
}

TEST(ScreenFit, AWholeScaleGivesSharpBlocks) {
    const int width = 7, height = 5;
    std::vector<std::uint32_t> frame(std::size_t(width) * height);
    // The four bytes of a pixel all vary with i, so a swapped, dropped or constant byte would
    // differ from the reference.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint32_t(i * 0x01030507u + 0x10203040u);
    for (int scale = 1; scale <= 3; ++scale) {
        std::vector<std::uint32_t> blocks(frame.size() * std::size_t(scale * scale));
        // The block copy takes its strides in bytes, the resampler in pixels, hence the factor of
        // 4 only here.
        gfx::upscale(reinterpret_cast<const std::uint8_t*>(frame.data()), width * 4, width, height, 4,
                     reinterpret_cast<std::uint8_t*>(blocks.data()), width * scale * 4, scale);
        EXPECT_EQ(resampled(frame, width, height, width * scale, height * scale), blocks) << scale;
    }
}

// Shown wider, narrower and at just over twice the width, with 3 rows spread over 5, so that
// weights are split on both axes. The top byte must survive as well.
TEST(ScreenFit, OneColourStaysThatColourAtEveryScale) {
    const std::vector<std::uint32_t> frame(965 * 3, 0xFF1E90C8);
    for (const int shown : {1705, 1024, 360, 1931})
        for (const std::uint32_t pixel : resampled(frame, 965, 3, shown, 5))
            ASSERT_EQ(pixel, 0xFF1E90C8u) << shown;
}

// Redrawing just the screen pixels touched by a change must give the same picture as redrawing the
// whole screen.
TEST(ScreenFit, APartRedrawnMeetsTheRestWithoutASeam) {
    const int width = 40, height = 30, shown_width = 71, shown_height = 53;
    std::vector<std::uint32_t> before(std::size_t(width) * height), after;
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = std::uint32_t((i * 2654435761u) & 0xFFFFFF);
    after = before;
    const gfx::IntRect changed{11, 7, 19, 13};
    // The XOR inverts two of the colour bytes, so each pixel in the rectangle is certain to
    // change.
    for (int y = changed.top; y < changed.bottom; ++y)
        for (int x = changed.left; x < changed.right; ++x)
            after[std::size_t(y) * width + x] ^= 0x00FF00FF;
    const gfx::AreaWeights across(width, shown_width), down(height, shown_height);
    gfx::IntRect area;
    // Border pixels blend changed and unchanged columns, so the span has to round outwards.
    // Columns 11 to 18 cover the screen from 19.5 to 33.7, which touches pixels 19 up to, but not
    // including, 34.
    across.screen_span(changed.left, changed.right, area.left, area.right);
    down.screen_span(changed.top, changed.bottom, area.top, area.bottom);
    // Starts from the old picture, then overwrites only the area. The output pointer is moved to
    // the area's top left corner, while the stride stays that of the whole screen.
    std::vector<std::uint32_t> screen = resampled(before, width, height, shown_width, shown_height);
    gfx::resample_area(after.data(), width, across, down, area,
                       screen.data() + std::size_t(area.top) * shown_width + area.left, shown_width);
    EXPECT_EQ(screen, resampled(after, width, height, shown_width, shown_height));
}

} // namespace
