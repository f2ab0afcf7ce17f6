// The magnifier's offset and the read-outs for points on the small map.

#include "map/map_readout.h"

#include <gtest/gtest.h>

namespace kestavar::testing {
namespace {

// The window's maps: 360 x 180 and 2160 x 1080 pixels; the crosshair at 7260, 7620 twips.
const MapLayout layout{5400, 2700, 32400, 16200, 7260, 7620};

TEST(Magnify, PointUnderTheMouseSitsAtTheCrosshair) {
    struct Case {
        float x, y;
        double left, top;
        bool over_map;
    } cases[] = {
        {0, 0, 7260, 7620, false},          {15, 15, 7170, 7530, true},
        {1500, 675, -1740, 3570, true},     {2700, 1350, -8940, -480, true},
        {5385, 2685, -25050, -8490, true},  {5400, 1350, -25140, -480, false},
        {-15, -15, 7350, 7710, false},      {2700, 2700, -8940, -8580, false},
    };
    for (const Case& c : cases) {
        const Magnified m = magnify(layout, c.x, c.y);
        EXPECT_DOUBLE_EQ(m.left, c.left) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(m.top, c.top) << c.x << ", " << c.y;
        EXPECT_EQ(m.over_map, c.over_map) << c.x << ", " << c.y;
    }
}

TEST(ReadOuts, DocumentedPoints) {
    struct Case {
        float x, y;
        const char* latitude;
        const char* longitude;
    } cases[] = {
        {0, 0, "90° NB", "180° W"},        {15, 15, "89° NB", "179° W"},
        {1500, 675, "45° NB", "80° W"},    {2400, 900, "30° NB", "20° W"},
        {2685, 1335, "1° NB", "1° W"},     {2700, 1350, "Equator", "0° E"},
        {2715, 1365, "1° SB", "1° E"},     {4800, 2250, "60° SB", "140° E"},
        {5385, 2685, "89° SB", "179° E"},  {5400, 1350, "Equator", "180° E"},
        {-15, -15, "91° NB", "181° W"},    {2700, 2700, "90° SB", "0° E"},
        {-300, 675, "45° NB", "200° W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latitude_caption(c.y, 2700), c.latitude) << c.x << ", " << c.y;
        EXPECT_EQ(longitude_caption(c.x, 5400, "."), c.longitude) << c.x << ", " << c.y;
    }
}

TEST(ReadOuts, EveryRowAndColumnReadsWholeDegrees) {
    for (int row = 0; row < 180; ++row) {
        const std::string expected = row < 90    ? std::to_string(90 - row) + "° NB"
                                     : row == 90 ? "Equator"
                                                 : std::to_string(row - 90) + "° SB";
        ASSERT_EQ(latitude_caption(row * 15.0f, 2700), expected) << row;
    }
    for (int column = 0; column < 360; ++column) {
        const std::string expected = column < 180 ? std::to_string(180 - column) + "° W"
                                                  : std::to_string(column - 180) + "° E";
        ASSERT_EQ(longitude_caption(column * 15.0f, 5400, "."), expected) << column;
    }
}

TEST(ReadOuts, LongitudeUsesTheLocaleDecimalSeparator) {
    EXPECT_EQ(longitude_caption(7.5f, 5400, ","), "179,5° W"); // half a pixel in from the left
    EXPECT_EQ(longitude_caption(7.5f, 5400, "٫"), "179٫5° W");
}

TEST(ReadOuts, MapTooSmallForARowPerDegreeLeavesTheLatitude) {
    // Half a twip per degree rounds to none (ties go to even); a little more to one.
    EXPECT_FALSE(latitude_caption(10, 80).has_value());
    EXPECT_FALSE(latitude_caption(10, 90).has_value());
    EXPECT_EQ(latitude_caption(10, 91), "80° NB");
}

} // namespace
} // namespace kestavar::testing
