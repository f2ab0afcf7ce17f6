#include "platform/gfx/gdi.h"

#include <cmath>
#include <cstdint>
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

// The same for the values a window mostly converts (coordinates, sizes, angles),
// in integer arithmetic: t is v with its fraction cut off, and v - t is exact
// for any v this small (both have the same exponent, or t is 0), so the
// comparisons with a half are too.
constexpr double kSmall = 1073741824.0; // 2^30

std::int64_t round_small_half_even(double v) {
    const std::int64_t t = std::int64_t(v); // towards zero
    const double d = v - double(t);         // within (-1, 1), the sign of v
    if (d > 0.5 || (d == 0.5 && (t & 1))) return t + 1;
    if (d < -0.5 || (d == -0.5 && (t & 1))) return t - 1;
    return t;
}

template <class T> T round_saturating(double v) {
    if (v > -kSmall && v < kSmall) {
        const std::int64_t r = round_small_half_even(v);
        if (r <= std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
        if (r >= std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
        return T(r);
    }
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
