// The magnifier's offset for points on the small map; the read-outs' captions
// are the window's words (tests/app/captions_test.cpp).

#include "map/map_readout.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestavar::testing {
namespace {

// The window's maps: 360 x 180 and 2160 x 1080 pixels; the crosshair at 484, 508.
const MapLayout layout{360, 180, 2160, 1080, 484, 508};

TEST(Magnify, PointUnderTheMouseSitsAtTheCrosshair) {
    struct Case {
        float x, y;
        double left, top;
        bool over_map;
    } cases[] = {
        {0, 0, 484, 508, false},        {1, 1, 478, 502, true},
        {100, 45, -116, 238, true},     {180, 90, -596, -32, true},
        {359, 179, -1670, -566, true},  {360, 90, -1676, -32, false},
        {-1, -1, 490, 514, false},      {180, 180, -596, -572, false},
    };
    for (const Case& c : cases) {
        const Magnified m = magnify(layout, c.x, c.y);
        EXPECT_DOUBLE_EQ(m.left, c.left) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(m.top, c.top) << c.x << ", " << c.y;
        EXPECT_EQ(m.over_map, c.over_map) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace kestavar::testing
