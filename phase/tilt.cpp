// One twelfth of a turn per month puts the sine's peak in March and its trough
// in September, the months of the equinoxes, when the ecliptic meets the
// evening and the morning horizon at its steepest and its flattest.

#include "phase/tilt.h"

#include "phase/disc.h"
#include "platform/gfx/gdi.h"

#include <cmath>

namespace kestavar {

double crescent_tilt(double colatitude, int month, bool waning) {
    const double season = kAxialTilt * std::sin(month * kPi / 6);
    if (waning) return colatitude - season;
    return 360 - colatitude - season;
}

std::int16_t latitude_turn(Latitude latitude, int month, bool waning) {
    return gfx::round_to_i16(crescent_tilt(colatitude(latitude), month, waning));
}

} // namespace kestavar
