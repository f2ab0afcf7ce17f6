/*
 * Stateless arithmetic: one function centres a corner and then clamps it, the other narrows a
 * message parameter before comparing it.
 */
#include "platform/win32/window_rules.h"

#include <algorithm>

namespace win32 {

Point centred_position(const gfx::IntRect& work_area, int width, int height) {
    // Halves rounded down, as Windows itself centres dialogs.
    Point p{work_area.left + (work_area.width() - width) / 2,
            work_area.top + (work_area.height() - height) / 2};
    // A 1000-wide window on an 800-wide area at 0 gives -100, raised to 0.
    p.x = std::max(p.x, work_area.left);
    p.y = std::max(p.y, work_area.top);
    return p;
}

bool asks_for_ui_automation(std::intptr_t lparam) {
    return std::int32_t(std::uint32_t(std::uintptr_t(lparam))) == kUiaRootObjectId;
}

} // namespace win32
