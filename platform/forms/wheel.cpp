#include "platform/forms/wheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

int WheelAccumulator::add(double delta) {
    if (delta == 0 || !std::isfinite(delta)) return 0;
    if ((delta > 0 && m_remainder < 0) || (delta < 0 && m_remainder > 0)) m_remainder = 0;
    // Whole reports add up exactly (a double holds every sum of two ints), and
    // the remainder keeps its sign: notches are counted towards zero.
    m_remainder += delta;
    const double notches = std::trunc(m_remainder / m_units_per_notch);
    m_remainder -= notches * m_units_per_notch;
    return int(std::clamp(notches, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

} // namespace forms
