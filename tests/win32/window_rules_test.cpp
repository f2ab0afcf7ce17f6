// Where the Windows window opens.

#include "platform/win32/window_rules.h"

#include <gtest/gtest.h>

namespace {

// A table of work areas and window sizes, each with the top-left corner expected from
// centred_position. Work areas are given as left, top, right and bottom, not as a size.
struct Placement {
    const char* what;
    gfx::IntRect work_area;
    int width, height;
    win32::Point expected;
};

TEST(CentredPosition, CentresTheWholeWindowOnTheWorkArea) {
    // With the taskbar on top, y is 48 + (1080 - 48 - 640) / 2 = 244. A window larger than the
    // area would get a negative margin, so it starts at the area's own edge.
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

} // namespace

namespace {

// WM_GETOBJECT's lParam as clients send it: the root's id however it was
// widened, and ids that are not it, also those that share its low byte or
// its high half.
TEST(AsksForUiAutomation, TheRootIdIsReadFromTheLow32BitsAsALong) {
    const struct {
        std::uint64_t lparam;
        bool root;
    } cases[] = {
        {0xFFFFFFFFFFFFFFE7ull, true},  // sign-extended: a 64-bit client
        {0x00000000FFFFFFE7ull, true},  // zero-extended: a 32-bit client on 64-bit Windows
        {0x12345678FFFFFFE7ull, true},  // whatever lies above the low 32 bits
        {0xFFFFFFFFFFFFFFFCull, false}, // OBJID_CLIENT, which MSAA asks for
        {0x00000000000000E7ull, false},
        {0xFFFFFFFF000000E7ull, false},
        {0x0000000000000000ull, false},
        {0x00000000FFFFFFE6ull, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::asks_for_ui_automation(std::intptr_t(c.lparam)), c.root)
            << std::hex << c.lparam;
}

} // namespace
