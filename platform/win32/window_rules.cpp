#include "platform/win32/window_rules.h"

#include "platform/forms/forms.h"

#include <algorithm>

namespace win32 {

Point centred_position(const gfx::IntRect& work_area, int width, int height) {
    // Halves rounded down, as Windows itself centres dialogs.
    Point p{work_area.left + (work_area.width() - width) / 2,
            work_area.top + (work_area.height() - height) / 2};
    p.x = std::max(p.x, work_area.left);
    p.y = std::max(p.y, work_area.top);
    return p;
}

int WheelAccumulator::add(int delta) {
    if (delta == 0) return 0;
    if ((delta > 0 && m_remainder < 0) || (delta < 0 && m_remainder > 0)) m_remainder = 0;
    // Wide enough that no report, however large, can overflow the sum.
    const long long total = static_cast<long long>(m_remainder) + delta;
    const long long notches = total / kWheelDelta; // towards zero, as the remainder keeps its sign
    m_remainder = static_cast<int>(total - notches * kWheelDelta);
    return static_cast<int>(notches);
}

int toolkit_key(unsigned virtual_key) {
    // The toolkit numbers these keys as Windows does.
    switch (virtual_key) {
    case forms::Key::Left:
    case forms::Key::Up:
    case forms::Key::Right:
    case forms::Key::Down:
    case forms::Key::PageUp:
    case forms::Key::PageDown:
    case forms::Key::Home:
    case forms::Key::End:
        return static_cast<int>(virtual_key);
    default:
        return 0;
    }
}

} // namespace win32
