#pragma once
// The parts of the Windows window that are plain arithmetic: where the window
// opens, how wheel movement becomes notches, which keys the toolkit takes.
// Kept apart from the file that talks to Windows so they can be tested anywhere.

#include "platform/gfx/bitmap.h"

namespace win32 {

// The top-left corner that centres a window of `width` x `height` (outer size,
// frame included) on `work_area`. A window larger than the work area keeps its
// top-left corner (and so its caption) inside it.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
Point centred_position(const gfx::IntRect& work_area, int width, int height);

// One notch of the wheel, in the units WM_MOUSEWHEEL reports.
constexpr int kWheelDelta = 120;

// Adds up the wheel's movement: a classic wheel reports whole notches, a
// touchpad many small fractions of one. Whole notches are handed on as they
// complete; the remainder waits for the next report in the same direction.
// Turning the other way starts afresh, so a reversal answers at once.
class WheelAccumulator {
  public:
    // `delta` as WM_MOUSEWHEEL reports it (positive away from the user);
    // returns the whole notches completed, positive away from the user.
    int add(int delta);
    // Forgets a partial notch (the pointer left, the window lost the focus).
    void reset() { m_remainder = 0; }
    int remainder() const { return m_remainder; }

  private:
    int m_remainder = 0;
};

// The toolkit's key code for a Windows virtual-key code, 0 for keys it does not use.
int toolkit_key(unsigned virtual_key);

} // namespace win32
