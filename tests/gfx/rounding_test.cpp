// Real-to-integer conversion: nearest, halves to even, saturating, NaN to 0.

#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace gfx {
namespace {

// One row of the table: an input and the result expected from each width. The two results are kept
// apart because each width saturates at its own limit: 32767.5 is a tie that goes to the even
// 32768 as i32, which is one too large for i16, so that field holds 32767.
struct RoundCase {
    double in;
    std::int32_t i32;
    std::int16_t i16;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

// Both widths are checked with EXPECT, so a failing row reports each of them along with its input.
TEST_P(Rounding, GoesToNearestWithHalvesToEven) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(round_to_i32(c.in), c.i32) << c.in;
    EXPECT_EQ(round_to_i16(c.in), c.i16) << c.in;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ties come with even and odd whole parts, since only the pair tells the rule from rounding up or
// down: 6.5 falls to 6 while 23.5 rises to 24.
INSTANTIATE_TEST_SUITE_P(
    Table, Rounding,
    ::testing::Values(
        RoundCase{0.0, 0, 0}, RoundCase{-0.0, 0, 0}, RoundCase{6.5, 6, 6}, RoundCase{23.5, 24, 24},
        RoundCase{-6.5, -6, -6}, RoundCase{-7.5, -8, -8}, RoundCase{0.5, 0, 0},
        RoundCase{1.5, 2, 2}, RoundCase{-0.5, 0, 0}, RoundCase{2.4999999, 2, 2},
        RoundCase{2.5000001, 3, 3}, RoundCase{140.0, 140, 140}, RoundCase{-70.0, -70, -70},
        RoundCase{32767.4, 32767, 32767}, RoundCase{32767.5, 32768, 32767},
        RoundCase{-32768.5, -32768, -32768}, RoundCase{-32769.0, -32769, -32768},
        RoundCase{2147483647.4, 2147483647, 32767}, RoundCase{2147483647.6, 2147483647, 32767},
        RoundCase{-2147483648.5, -2147483648, -32768}, RoundCase{1e300, 2147483647, 32767},
        RoundCase{-1e300, -2147483648, -32768}, RoundCase{kInf, 2147483647, 32767},
        RoundCase{-kInf, -2147483648, -32768}, RoundCase{std::nan(""), 0, 0}));

// The rule is std::nearbyint's under the default rounding mode, saturated:
// every quarter and fifteenth up to past the 16-bit range, both signs, the
// doubles next to each half, and spread-out doubles of every magnitude.
TEST(RoundingSweep, AgreesWithNearbyintAtEveryScale) {
    // std::nearbyint obeys the current rounding mode, so under another mode the expected values
    // themselves would be wrong.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    std::vector<double> values;
    // The quarters give exact ties up to 35000, the fifteenths fractions a double can't hold
    // exactly, and the last series runs out to 300000.
    for (int k = -140000; k <= 140000; ++k) {
        values.push_back(k / 4.0);
        values.push_back(k / 15.0);
        values.push_back(k * 15.0 / 7.0);
    }
    // One representable step off a tie must decide it: just above 2.5 goes to 3, though 2.5 itself
    // goes to 2.
    for (double half = -40000.5; half <= 40000.5; half += 1) {
        values.push_back(std::nextafter(half, -kInf));
        values.push_back(std::nextafter(half, kInf));
    }
    // From 4503599627370496 upward neighbouring doubles are at least 1 apart, so there the
    // fraction in d is already rounded away by the addition.
    for (const double edge : {1073741824.0, 2147483647.0, 2147483648.0, 4294967296.0,
                              4503599627370496.0, 9007199254740992.0})
        for (const double e : {edge, -edge})
            for (double d = -2.5; d <= 2.5; d += 0.25) {
                values.push_back(e + d);
                values.push_back(std::nextafter(e + d, kInf));
                values.push_back(std::nextafter(e + d, -kInf));
            }
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> exponent(-30, 70);
    for (int i = 0; i < 200000; ++i) {
        // A fraction in [0, 1) times a power of two from -30 to 69, with the sign alternating.
        const double v = std::ldexp(std::generate_canonical<double, 64>(rng), int(exponent(rng)));
        values.push_back(i % 2 ? v : -v);
    }
    // Rounds first and clamps afterwards. NaN would pass through both comparisons, so it is left
    // to the table.
    auto expect = [](double v, double lo, double hi) {
        const double r = std::nearbyint(v);
        return r <= lo ? lo : r >= hi ? hi : r;
    };
    for (const double v : values) {
        // Both integer types fit a double exactly, so nothing is lost in the comparison, and a
        // -0.0 from nearbyint equals 0.
        ASSERT_EQ(double(round_to_i32(v)), expect(v, -2147483648.0, 2147483647.0)) << v;
        ASSERT_EQ(double(round_to_i16(v)), expect(v, -32768.0, 32767.0)) << v;
    }
}

} // namespace
} // namespace gfx
