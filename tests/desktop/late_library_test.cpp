// A late library's functions are found all together or not at all: a missing
// library or a missing function leaves every pointer as it was.

#include "platform/desktop/late_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace desktop {
namespace {

// Looks up functions in a shared library by name at run time, through a table pairing each name
// with the address of a local function pointer. One test calls through the filled pointers to
// prove they lead to the real functions. The parameterised suite feeds in lookups that must fail,
// and checks the result, the pointers and the reason given.
TEST(LateLibrary, PointsEveryCallAtItsFunction) {
    double (*cosine)(double) = nullptr;
    double (*hypotenuse)(double, double) = nullptr;
    const LateCall calls[] = {{"cos", &cosine}, {"hypot", &hypotenuse}};
    std::string why;
    ASSERT_TRUE(open_late_library("libm.so.6", calls, &why)) << why;
    ASSERT_NE(cosine, nullptr);
    ASSERT_NE(hypotenuse, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(hypotenuse(3.0, 4.0), 5.0);
}

struct Missing {
    const char* what;
    const char* library;
    const char* second_call;
    const char* named_in_why;
};

class LateLibraryMissing : public ::testing::TestWithParam<Missing> {};

TEST_P(LateLibraryMissing, LeavesEveryPointerAsItWas) {
    const Missing& c = GetParam();
    void (*first)() = nullptr;
    void (*second)() = nullptr;
    // "cos" does exist in libm.so.6, so in the second case only the other name fails. The first
    // pointer must still be null, which catches a lookup that stores each pointer as it finds it.
    const LateCall calls[] = {{"cos", &first}, {c.second_call, &second}};
    std::string why;
    EXPECT_FALSE(open_late_library(c.library, calls, &why)) << c.what;
    EXPECT_EQ(first, nullptr) << c.what;
    EXPECT_EQ(second, nullptr) << c.what;
    EXPECT_NE(why.find(c.named_in_why), std::string::npos) << c.what << ": " << why;
    // The reason is optional: leaving it out must not change the result.
    EXPECT_FALSE(open_late_library(c.library, calls)) << c.what << ", asked without a reason";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateLibraryMissing,
    ::testing::Values(
        Missing{"no such library", "libkestavar-absent.so.0", "sin", "libkestavar-absent.so.0"},
        Missing{"a function the library lacks", "libm.so.6", "kestavar_absent_call",
                "kestavar_absent_call"}));

} // namespace
} // namespace desktop
