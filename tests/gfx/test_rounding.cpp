// Real-to-integer conversion: nearest, halves to even, saturating, NaN to 0.

#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace gfx {
namespace {

// The input and the two results wanted for it. Beyond the 16-bit range they part: -32769.0 is kept
// as it is in i32 but stops at -32768 in i16.
struct RoundCase {
    double in;
    std::int32_t i32;
    std::int16_t i16;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

// Feeds the same double to both conversions and prints it on a mismatch, so the failing row can be
// found in the table.
TEST_P(Rounding, GoesToNearestWithHalvesToEven) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(round_to_i32(c.in), c.i32) << c.in;
    EXPECT_EQ(round_to_i16(c.in), c.i16) << c.in;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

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

} // namespace
} // namespace gfx
