// The window's whole-number scale: how it is chosen, how positions map back
// to the form, and the nearest-neighbour copy that draws it.

#include "platform/gfx/screen_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(WindowScale, FollowsTheDensityInWholeMultiplesOf96Dpi) {
    const struct {
        double dpi;
        int scale;
    } cases[] = {{96, 1},  {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {240, 2},
                 {250, 3}, {288, 3}, {480, 3}, {72, 1},  {1, 1},   {0, 1},   {-96, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1},
                 {std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(gfx::scale_for_dpi(c.dpi), c.scale) << c.dpi << " dpi";
}

TEST(WindowScale, TheUsersSettingIsAWholeNumberClampedToTheRange) {
    const struct {
        const char* text;
        std::optional<int> scale;
    } cases[] = {{"1", 1},       {"2", 2},        {"3", 3},         {" 2 ", 2},
                 {"0", 1},       {"-4", 1},       {"7", 3},         {"99999999999999999999", 3},
                 {"", {}},       {"  ", {}},      {"two", {}},      {"2x", {}},
                 {"1.5", {}},    {"+2", {}},      {"0x2", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(gfx::scale_from_setting(c.text), c.scale) << '"' << c.text << '"';
}

TEST(WindowScale, ShrinksUntilTheWindowFitsTheUsableArea) {
    const struct {
        int scale, usable_width, usable_height, fitted;
    } cases[] = {{2, 2560, 1600, 2}, {3, 3840, 2160, 3}, {3, 2560, 1600, 2},
                 {2, 1920, 1080, 1}, {2, 1930, 1222, 2}, {2, 1929, 1222, 1},
                 {3, 800, 600, 1},   {2, 0, 0, 2},       {9, 10000, 10000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(gfx::fit_scale(c.scale, 965, 611, c.usable_width, c.usable_height),
                  c.fitted)
            << c.scale << " on " << c.usable_width << " x " << c.usable_height;
}

TEST(WindowScale, TheUsersSettingElseTheDensityFittedToTheScreen) {
    const struct {
        const char* setting;
        double dpi;
        int usable_width, usable_height, scale;
    } cases[] = {
        {nullptr, 192, 2560, 1600, 2}, // a 200 % screen with room
        {nullptr, 144, 2560, 1600, 2}, // 150 % rounds to the even whole number
        {nullptr, 288, 2560, 1600, 2}, // 300 % on a screen too small for 3
        {nullptr, 192, 1920, 1040, 1}, // a laptop's 200 % with a taskbar: 1222 rows do not fit
        {"1", 192, 2560, 1600, 1},     // the user's choice, smaller
        {"3", 96, 3840, 2160, 3},      // or larger, where it fits
        {"3", 96, 1280, 1024, 1},      // larger than the screen: the largest whole scale that fits
        {"2", 192, 1930, 1222, 2},     // exactly the screen
        {"2", 96, 1929, 1222, 1},
        {"no", 192, 2560, 1600, 2},    // not a choice: the density decides
        {nullptr, 0, 0, 0, 1},         // nothing known
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::window_scale(c.setting, c.dpi, 965, 611, c.usable_width, c.usable_height),
                  c.scale)
            << (c.setting ? c.setting : "no setting") << ", " << c.dpi << " dpi, "
            << c.usable_width << " x " << c.usable_height;
}

TEST(WindowScale, APhysicalPositionFallsInTheFormPixelThatCoversIt) {
    const struct {
        int physical, scale, form;
    } cases[] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1},   {1929, 2, 964}, {5, 3, 1},
                 {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {-1, 3, -1},    {7, 1, 7},
                 {-7, 1, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(gfx::to_form_pixel(c.physical, c.scale), c.form)
            << c.physical << " at scale " << c.scale;
}

TEST(WindowScale, EachPixelBecomesABlockOfItsOwnColour) {
    // Two rows of three 4-byte pixels, written at scale 3 into a wider surface
    // whose untouched bytes must stay as they were.
    const std::uint32_t source[2][3] = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}};
    const int scale = 3, surface_width = 12;
    std::vector<std::uint32_t> surface(std::size_t(surface_width) * 7, 0xEE);
    gfx::upscale(reinterpret_cast<const std::uint8_t*>(source), 3 * 4, 3, 2, 4,
                 reinterpret_cast<std::uint8_t*>(surface.data()), surface_width * 4, scale);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < surface_width; ++x) {
            const std::uint32_t want = (y < 6 && x < 9) ? source[y / 3][x / 3] : 0xEE;
            EXPECT_EQ(surface[std::size_t(y) * surface_width + x], want) << x << "," << y;
        }
}

} // namespace
