#pragma once
// The parts of the Windows window that are plain arithmetic: where the window
// opens, and how far one notch of the wheel is. Kept apart from the file that
// talks to Windows so they can be tested anywhere.

#include "platform/gfx/bitmap.h"

#include <cstdint>

namespace win32 {

// The top-left corner that centres a window of `width` x `height` (outer size,
// frame included) on `work_area`. A window larger than the work area keeps its
// top-left corner (and so its caption) inside it.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
Point centred_position(const gfx::IntRect& work_area, int width, int height);

// One notch of the wheel, in the units WM_MOUSEWHEEL reports (positive away
// from the user).
constexpr int kWheelDelta = 120;

// Whether WM_GETOBJECT's lParam asks for a UI Automation provider: its low
// 32 bits read as a signed 32-bit number are UiaRootObjectId (-25), however
// the client widened it to 64 bits. Windows' own guidance compares it as a
// `long`: a 32-bit client on 64-bit Windows may send 0x00000000FFFFFFE7,
// a 64-bit one 0xFFFFFFFFFFFFFFE7.
constexpr int kUiaRootObjectId = -25;
bool asks_for_ui_automation(std::intptr_t lparam);

} // namespace win32
