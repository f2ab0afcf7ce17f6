#include "platform/gfx/gdi.h"

#include <cmath>
#include <limits>

namespace gfx {

namespace {
// Halfway cases go to the even neighbour whatever the FPU rounding mode is set
// to: v - floor(v) is exact for doubles, so the comparison with 0.5 is too.
double round_half_even(double v) {
    const double lower = std::floor(v);
    const double frac = v - lower;
    if (frac > 0.5) return lower + 1;
    if (frac < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

template <class T> T round_saturating(double v) {
    if (std::isnan(v)) return 0;
    const double r = round_half_even(v);
    if (r <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(r);
}
} // namespace

std::int32_t round_to_i32(double v) {
    return round_saturating<std::int32_t>(v);
}
std::int16_t round_to_i16(double v) {
    return round_saturating<std::int16_t>(v);
}

} // namespace gfx
