// Numbers as the captions write them, held against the C library's %.15G
// (and %.7G for single precision), the separator put in and the exponent's
// leading zeros taken out, as the captions have always shown them.

#include "map/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace kestavar::testing {
namespace {

std::string printed(double value, int digits, const std::string& separator) {
    if (value == 0.0 || std::isnan(value)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text(buffer);
    const auto e = text.find('E');
    if (e != std::string::npos)
        while (e + 3 < text.size() && text[e + 2] == '0')
            text.erase(e + 2, 1);
    const auto dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

// Every whole hundredth to past a thousand either way (the strip's angles
// and more), near the size where hundredths stop being written whole, and
// values of every size that are not hundredths at all.
TEST(FormatDouble, WritesWhatPrintfWritesAtFifteenDigits) {
    for (const std::string separator : {".", ",", "٫"}) {
        for (long long n = -150000; n <= 150000; ++n) {
            const double v = round_places(double(n) / 100, 2);
            ASSERT_EQ(format_double(v, separator), printed(v, 15, separator)) << n;
        }
        for (long long n : {99999999999999LL, 99999999999901LL, 100000000000000LL,
                            123456789012345LL, -99999999999999LL, 100000000000001LL}) {
            const double v = double(n) / 100;
            ASSERT_EQ(format_double(v, separator), printed(v, 15, separator)) << n;
        }
        std::mt19937_64 random(43);
        std::uniform_real_distribution<double> exponent(-30, 30), mantissa(-10, 10);
        for (int i = 0; i < 20000; ++i) {
            const double v = mantissa(random) * std::pow(10.0, exponent(random));
            ASSERT_EQ(format_double(v, separator), printed(v, 15, separator)) << v;
            const double r = round_places(v, 2);
            ASSERT_EQ(format_double(r, separator), printed(r, 15, separator)) << r;
        }
        for (double v : {0.0, -0.0, 0.005, -0.005, 0.01, -0.01, 1e-5, 1e15, 1e16, 123456.785,
                         std::nextafter(0.1, 1.0), std::nextafter(78.25, 0.0), 1e300})
            ASSERT_EQ(format_double(v, separator), printed(v, 15, separator)) << v;
    }
    EXPECT_EQ(format_double(-0.0, "."), "0");
    EXPECT_EQ(format_double(-78.25, ","), "-78,25");
    EXPECT_EQ(format_double(-0.5, "."), "-0.5");
    EXPECT_EQ(format_double(12.3, "."), "12.3");
}

} // namespace
} // namespace kestavar::testing
