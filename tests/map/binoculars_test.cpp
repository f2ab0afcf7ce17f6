// The binocular panel's shape, as a region in pixels from the panel's outer corner.

#include "app/twips.h"
#include "map/binoculars.h"

#include <gtest/gtest.h>

namespace kestavar::testing {
namespace {

// The window's panel: 14530 x 2830 twips.
const double kWidth = to_pixels(14530), kHeight = to_pixels(2830);

TEST(BinocularShape, OneOpeningCentredOnTheCrosshair) {
    const gfx::Region shape = binocular_shape(kWidth, kHeight);
    // The opening spans x 10 to 960 and y 20 to 179: mirrored about x 485, row by row.
    for (int y = 0; y < 189; ++y)
        for (int x = 1; x < 969; ++x)
            ASSERT_EQ(shape.contains(x, y), shape.contains(969 - x, y)) << x << "," << y;
    EXPECT_EQ(gfx::Region::rect(1, 1, 969, 189).subtracted(shape).bounds(),
              (gfx::IntRect{10, 20, 960, 179}));
    // Between the round ends of each lens the opening is whole, from top to bottom.
    EXPECT_EQ(gfx::Region::rect(110, 20, 420, 179).intersected(shape), gfx::Region());
    EXPECT_EQ(gfx::Region::rect(550, 20, 860, 179).intersected(shape), gfx::Region());
    // Where the two round ends overlap, the rim closes above and below the crosshair.
    EXPECT_TRUE(shape.contains(485, 20));
    EXPECT_FALSE(shape.contains(485, 99));
}

TEST(BinocularShape, LensesEndTenPixelsAboveThePanelsBottom) {
    struct Case {
        double height;
        int last_open_row;
    } cases[] = {{kHeight, 178}, {100, 89}, {60.4, 49}, {60.6, 50}};
    for (const Case& c : cases) {
        const gfx::Region shape = binocular_shape(kWidth, c.height);
        EXPECT_FALSE(shape.contains(300, c.last_open_row)) << c.height;
        EXPECT_TRUE(shape.contains(300, c.last_open_row + 1)) << c.height;
        EXPECT_FALSE(shape.contains(300, 20)) << c.height;
        EXPECT_TRUE(shape.contains(300, 19)) << c.height;
    }
}

TEST(BinocularShape, PlateCoversThePanelFromItsSecondRowAndColumn) {
    const gfx::Region shape = binocular_shape(kWidth, kHeight);
    EXPECT_FALSE(shape.contains(0, 100));
    EXPECT_FALSE(shape.contains(100, 0));
    EXPECT_TRUE(shape.contains(1, 1));
    EXPECT_TRUE(shape.contains(968, 188)); // the panel's last pixel, 968.67 x 188.67 rounded up
    // A panel too tall for a lens to be a shape keeps its whole plate.
    EXPECT_TRUE(binocular_shape(kWidth, 1e6).is_rect());
    EXPECT_EQ(binocular_shape(kWidth, 1e6).bounds(), (gfx::IntRect{1, 1, 969, 1000000}));
}

} // namespace
} // namespace kestavar::testing
