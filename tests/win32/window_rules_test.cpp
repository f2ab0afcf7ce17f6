// Where the Windows window opens, how wheel reports become notches, and which
// keys reach the toolkit.

#include "platform/forms/forms.h"
#include "platform/win32/window_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct Placement {
    const char* what;
    gfx::IntRect work_area;
    int width, height;
    win32::Point expected;
};

TEST(CentredPosition, CentresTheWholeWindowOnTheWorkArea) {
    const Placement cases[] = {
        {"a plain screen", {0, 0, 1280, 1024}, 971, 640, {154, 192}},
        {"a taskbar along the bottom", {0, 0, 1920, 1040}, 971, 640, {474, 200}},
        {"a taskbar along the top", {0, 48, 1920, 1080}, 971, 640, {474, 244}},
        {"a second screen to the right", {1920, 0, 3840, 1080}, 971, 640, {2394, 220}},
        {"a screen to the left, at negative x", {-1280, 0, 0, 1024}, 971, 640, {-1126, 192}},
        {"an odd margin rounds towards the top-left", {0, 0, 1000, 700}, 971, 640, {14, 30}},
        {"exactly the work area's size", {0, 0, 971, 640}, 971, 640, {0, 0}},
        {"wider than the work area: the left edge shows", {0, 0, 800, 600}, 971, 640, {0, 0}},
        {"taller than an offset work area: the caption shows",
         {100, 50, 1100, 650},
         900,
         700,
         {150, 50}},
    };
    for (const Placement& c : cases)
        EXPECT_EQ(win32::centred_position(c.work_area, c.width, c.height), c.expected) << c.what;
}

struct WheelCase {
    const char* what;
    std::vector<int> deltas;
    std::vector<int> notches; // after each report
    int remainder;
};

TEST(WheelAccumulator, HandsOnWholeNotchesAndKeepsTheRest) {
    const WheelCase cases[] = {
        {"one notch away from the user", {120}, {1}, 0},
        {"one notch towards the user", {-120}, {-1}, 0},
        {"a fast wheel reports two notches at once", {240}, {2}, 0},
        {"a touchpad's thirds add up to one notch", {40, 40, 40}, {0, 0, 1}, 0},
        {"fractions carry over past a notch", {100, 100, 100}, {0, 1, 1}, 60},
        {"towards the user in small steps", {-50, -50, -50}, {0, 0, -1}, -30},
        {"turning back drops the other way's part notch", {100, -30, -100}, {0, 0, -1}, -10},
        {"turning forward again does the same", {-100, 60, 60}, {0, 0, 1}, 0},
        {"a zero report changes nothing", {60, 0, 60}, {0, 0, 1}, 0},
        {"the largest report Windows can send", {32767}, {273}, 7},
        {"and the smallest", {-32768}, {-273}, -8},
    };
    for (const WheelCase& c : cases) {
        win32::WheelAccumulator wheel;
        std::vector<int> got;
        for (int d : c.deltas)
            got.push_back(wheel.add(d));
        EXPECT_EQ(got, c.notches) << c.what;
        EXPECT_EQ(wheel.remainder(), c.remainder) << c.what;
    }
}

TEST(WheelAccumulator, ResetForgetsAPartNotch) {
    win32::WheelAccumulator wheel;
    EXPECT_EQ(wheel.add(100), 0);
    wheel.reset();
    EXPECT_EQ(wheel.add(100), 0);
    EXPECT_EQ(wheel.remainder(), 100);
}

TEST(WheelAccumulator, HugeReportsDoNotOverflow) {
    win32::WheelAccumulator wheel;
    EXPECT_EQ(wheel.add(INT_MAX), INT_MAX / 120);
    EXPECT_EQ(wheel.add(INT_MAX), (INT_MAX % 120 + (long long)INT_MAX) / 120);
    win32::WheelAccumulator other;
    EXPECT_EQ(other.add(INT_MIN), INT_MIN / 120);
}

TEST(ToolkitKey, PassesTheScrollBarKeysAndNothingElse) {
    const struct {
        unsigned virtual_key;
        int key;
    } cases[] = {
        {0x25, forms::Key::Left}, {0x26, forms::Key::Up},     {0x27, forms::Key::Right},
        {0x28, forms::Key::Down}, {0x21, forms::Key::PageUp}, {0x22, forms::Key::PageDown},
        {0x24, forms::Key::Home}, {0x23, forms::Key::End},    {0x20, 0} /* space */,
        {0x29, 0} /* select */,   {0x2E, 0} /* delete */,     {0x41, 0} /* A */,
        {0x0D, 0} /* return */,   {0x1B, 0} /* escape */,     {0x125, 0},
        {0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::toolkit_key(c.virtual_key), c.key) << std::hex << c.virtual_key;
}

} // namespace
