// The keys the toolkit takes, by every window system's name for them, and the
// wheel's movement added up into notches.

#include "platform/forms/event.h"
#include "platform/forms/wheel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Checks two parts of the toolkit's input that share no state: the lookups that turn a key's name
// or code into the toolkit's key number, and the accumulator that turns wheel reports into whole
// notches. The key tests compare each window system's spelling with the same expected key, then
// feed in near misses that must give 0. The wheel tests send a run of reports to a fresh
// accumulator and compare what every call returns, then what is left over.
TEST(Keys, EveryWindowSystemsNameFindsTheSameKey) {
    // SDL's names (the scripts' too), the page's KeyboardEvent.key and Windows' codes.
    const struct {
        const char* name;
        const char* page;
        long long virtual_key;
        int key;
    } cases[] = {
        {"Left", "ArrowLeft", 0x25, forms::Key::Left},
        {"Up", "ArrowUp", 0x26, forms::Key::Up},
        {"Right", "ArrowRight", 0x27, forms::Key::Right},
        {"Down", "ArrowDown", 0x28, forms::Key::Down},
        {"PageUp", "PageUp", 0x21, forms::Key::PageUp},
        {"PageDown", "PageDown", 0x22, forms::Key::PageDown},
        {"Home", "Home", 0x24, forms::Key::Home},
        {"End", "End", 0x23, forms::Key::End},
        {"Tab", "Tab", 0x09, forms::Key::Tab},
        {"Return", "Enter", 0x0D, forms::Key::Return},
        {"Space", " ", 0x20, forms::Key::Space},
        {"Escape", "Escape", 0x1B, forms::Key::Escape},
        {"F10", "F10", 0x79, forms::Key::F10},
        {"F8", "F8", 0x77, forms::Key::F8},
        // The Menu key: X11's Menu keysym is SDL's Application key, Windows'
        // VK_APPS, and the page's ContextMenu.
        {"Application", "ContextMenu", 0x5D, forms::Key::Menu},
        {"Menu", "ContextMenu", 0x5D, forms::Key::Menu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::key_named(c.name), c.key) << c.name;
        EXPECT_EQ(forms::key_of_code(c.virtual_key), c.key) << c.name;
        // Stays 0, the answer for no key, if no row has this page name. ContextMenu stands in two
        // rows, so the loop may match twice, and both must give the same key.
        int by_page = 0;
        for (const forms::KeyName& k : forms::kKeys)
            if (std::string_view(k.page) == c.page) by_page = k.key;
        EXPECT_EQ(by_page, c.key) << c.page;
    }
    // Counts rows, not distinct keys: a row added to kKeys without a case here fails the test, and
    // Application and Menu count as two.
    EXPECT_EQ(std::size(forms::kKeys), std::size(cases));
}

TEST(Keys, KeysNoControlTakesAreNotPassedOn) {
    // Matching is exact: a page's name such as Enter or ArrowLeft, another case or a modifier
    // prefix must not find a key.
    for (const char* name : {"Insert", "Enter", "A", "left", "ArrowLeft", "Shift+Tab", ""})
        EXPECT_EQ(forms::key_named(name), 0) << name;
    // 0x125 and 0x109 have the low bytes of Left (0x25) and Tab (0x09), so a lookup that cut the
    // code down to a byte would wrongly find them.
    for (long long code : {0x2DLL, 0x29LL, 0x2ELL, 0x41LL, 0x125LL, 0x109LL, 0xFFFFFFFFLL, -0x25LL})
        EXPECT_EQ(forms::key_of_code(code), 0) << std::hex << code;
}

struct WheelCase {
    const char* what;
    double units_per_notch;
    std::vector<double> deltas;
    std::vector<int> notches; // after each report
    // What is left after the last report, in the device's units and with the sign of the direction
    // turned.
    double remainder;
};

// Example: at 120 units a notch, reports of 100, 100 and 100 give 0 (100 kept), 1 (200 leaves 80)
// and 1 (180 leaves 60). On a change of direction the kept part goes first: 100 then -30 leaves
// -30, and -100 more makes -130, which is one notch back and -10 over.
TEST(WheelAccumulator, HandsOnWholeNotchesAndKeepsTheRest) {
    constexpr double kWindows = 120; // WM_MOUSEWHEEL's units
    constexpr double kPage = 100;    // the page's pixels
    const WheelCase cases[] = {
        {"one notch away from the user", kWindows, {120}, {1}, 0},
        {"one notch towards the user", kWindows, {-120}, {-1}, 0},
        {"a fast wheel reports two notches at once", kWindows, {240}, {2}, 0},
        {"a touchpad's thirds add up to one notch", kWindows, {40, 40, 40}, {0, 0, 1}, 0},
        {"fractions carry over past a notch", kWindows, {100, 100, 100}, {0, 1, 1}, 60},
        {"towards the user in small steps", kWindows, {-50, -50, -50}, {0, 0, -1}, -30},
        {"turning back drops the other way's part notch",
         kWindows,
         {100, -30, -100},
         {0, 0, -1},
         -10},
        {"turning forward again does the same", kWindows, {-100, 60, 60}, {0, 0, 1}, 0},
        {"a zero report changes nothing", kWindows, {60, 0, 60}, {0, 0, 1}, 0},
        {"the largest report Windows can send", kWindows, {32767}, {273}, 7},
        {"and the smallest", kWindows, {-32768}, {-273}, -8},
        {"a page's four quarter notches", kPage, {-25, -25, -25, -25}, {0, 0, 0, -1}, 0},
        {"three lines of a line-scrolling wheel make a notch",
         kPage,
         {100.0 / 3, 100.0 / 3, 100.0 / 3},
         {0, 0, 1},
         0},
        {"a report that is no number changes nothing",
         kPage,
         {60, NAN, INFINITY, 60},
         {0, 0, 0, 1},
         20},
    };
    for (const WheelCase& c : cases) {
        forms::WheelAccumulator wheel(c.units_per_notch);
        std::vector<int> got;
        for (double d : c.deltas)
            got.push_back(wheel.add(d));
        EXPECT_EQ(got, c.notches) << c.what;
        // An exact comparison of doubles: three reports of 100.0 / 3 must leave 0 itself, with no
        // rounding residue.
        EXPECT_EQ(wheel.remainder(), c.remainder) << c.what;
    }
}

TEST(WheelAccumulator, ResetForgetsAPartNotch) {
    forms::WheelAccumulator wheel(120);
    EXPECT_EQ(wheel.add(100), 0);
    wheel.reset();
    // Without the reset the two reports would make 200, one notch with 80 left.
    EXPECT_EQ(wheel.add(100), 0);
    EXPECT_EQ(wheel.remainder(), 100);
}

TEST(WheelAccumulator, HugeReportsCountExactlyAndNeverOverflow) {
    forms::WheelAccumulator wheel(120);
    EXPECT_EQ(wheel.add(INT_MAX), INT_MAX / 120);
    // The first report leaves 7 units, which count towards the second. The sum is made in long
    // long because INT_MAX + 7 would overflow an int in the test itself.
    EXPECT_EQ(wheel.add(INT_MAX), (INT_MAX % 120 + (long long)INT_MAX) / 120);
    forms::WheelAccumulator other(120);
    EXPECT_EQ(other.add(INT_MIN), INT_MIN / 120);
    forms::WheelAccumulator beyond(1);
    // 1e300 notches do not fit an int, so the count stops at INT_MAX; converting such a double
    // directly would be undefined.
    EXPECT_EQ(beyond.add(1e300), INT_MAX);
}

} // namespace
