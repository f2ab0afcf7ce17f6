// The window opens centred where it fits, and with its caption bar and
// top-left corner on the screen where it does not.

#include "platform/desktop/placement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace desktop {
namespace {

struct Case {
    const char* screen;
    ScreenArea area;
    FrameSize frame;
    Position expected;
};

constexpr int kWidth = 965, kHeight = 611;

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, PutsTheClientAreaWhereExpected) {
    const Case& c = GetParam();
    EXPECT_EQ(place_window(c.area, kWidth, kHeight, c.frame), c.expected) << c.screen;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        // Room on both axes: centred, frame included.
        Case{"1280x1024", {0, 0, 1280, 1024}, {}, {157, 206}},
        Case{"1280x1024 framed", {0, 0, 1280, 1024}, {4, 24, 4, 4}, {157, 216}},
        // A panel at the top leaves less room; the window centres in what is left.
        Case{"1366x768 under a panel", {0, 32, 1366, 736}, {}, {200, 94}},
        // Wide enough but too short: centred across, caption at the top edge.
        Case{"1024x600 netbook", {0, 0, 1024, 600}, {}, {29, 0}},
        Case{"1024x600 framed", {0, 0, 1024, 600}, {4, 24, 4, 4}, {29, 24}},
        // Too small both ways: the top-left corner at the screen's.
        Case{"800x600", {0, 0, 800, 600}, {}, {0, 0}},
        Case{"800x600 framed", {0, 0, 800, 600}, {4, 24, 4, 4}, {4, 24}},
        // A second screen to the right of the first.
        Case{"800x600 right of another", {1920, 0, 800, 600}, {}, {1920, 0}},
        // Exactly the window's size: at the corner, nothing cut off.
        Case{"965x611 exactly", {0, 0, 965, 611}, {}, {0, 0}},
        // One pixel short across, room down.
        Case{"964x800", {0, 0, 964, 800}, {}, {0, 94}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.screen;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(PlacementEdges, AnEmptyOrNegativeAreaKeepsTheCornerOnItsOrigin) {
    EXPECT_EQ(place_window({10, 20, 0, 0}, kWidth, kHeight, {}), (Position{10, 20}));
    EXPECT_EQ(place_window({10, 20, -5, -5}, kWidth, kHeight, {2, 3, 2, 2}), (Position{12, 23}));
}

} // namespace
} // namespace desktop
