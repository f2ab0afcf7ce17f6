// The window in words: the phase, the point on the map and the month strip,
// said with the numbers the read-outs and captions show.

#include "app/description.h"

#include <gtest/gtest.h>

namespace kestavar::testing {
namespace {

const Disc kDisc{140, 140, 140};
const std::array<std::string, 12> kEnglish = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

TEST(Description, PhaseSaysTheArrowsDirectionAndTheReadOutsPerCent) {
    const struct {
        int v;
        const char* words;
    } cases[] = {
        {0, "Waxing, 0 % illuminated"},     {29, "Waxing, 20 % illuminated"},
        {70, "Waxing, 49 % illuminated"},   {71, "Waxing, 51 % illuminated"},
        {140, "Waxing, 100 % illuminated"}, {141, "Waning, 100 % illuminated"},
        {210, "Waning, 51 % illuminated"},  {211, "Waning, 49 % illuminated"},
        {280, "Waning, 0 % illuminated"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe_phase(c.v, kDisc), c.words) << c.v;
}

TEST(Description, PhaseSaysNothingBeforeTheDiscIsMeasured) {
    EXPECT_EQ(describe_phase(29, Disc{}), std::nullopt);
}

TEST(Description, PointSpellsOutTheReadOuts) {
    const struct {
        float x, y;
        const char* separator;
        const char* words;
    } cases[] = {
        {100, 45, ".", "45° north, 80° west"}, {180, 90, ".", "Equator, 0° east"},
        {181, 91, ".", "1° south, 1° east"},   {320, 150, ".", "60° south, 140° east"},
        {359, 1, ".", "89° north, 179° east"}, {0.5f, 66, ",", "24° north, 179,5° west"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe_point(c.x, c.y, 360, 180, c.separator), c.words) << c.x << ", " << c.y;
}

TEST(Description, MonthsGiveTheLatitudeThenEachMonthWithItsCaptionsAngle) {
    EXPECT_EQ(describe_months(90, 180, false, kEnglish, "."),
              "Equator: January 101.75°, February 110.35°, March 113.5°, April 110.35°, "
              "May 101.75°, June 90°, July 78.25°, August 69.65°, September 66.5°, "
              "October 69.65°, November 78.25°, December 90°");
    EXPECT_EQ(describe_months(30, 180, true, kEnglish, ","),
              "60° north: January 18,25°, February 9,65°, March 6,5°, April 9,65°, May 18,25°, "
              "June 30°, July 41,75°, August 50,35°, September 53,5°, October 50,35°, "
              "November 41,75°, December 30°");
}

TEST(Description, MonthsKeepTheUsersNamesAndNumberAMonthWithoutOne) {
    std::array<std::string, 12> names = {"Январь",   "Февраль", "Март",   "Апрель",
                                         "Май",      "Июнь",    "Июль",   "Август",
                                         "Сентябрь", "Октябрь", "Ноябрь", ""};
    const std::string words = describe_months(0, 180, true, names, ".");
    EXPECT_EQ(words.substr(0, words.find(',')), "90° north: Январь -11.75°");
    // The top row's June remainder of the sine never reads as minus zero.
    EXPECT_NE(words.find("Июнь 0°,"), std::string::npos) << words;
    EXPECT_TRUE(words.ends_with(", 12 0°")) << words;
}

} // namespace
} // namespace kestavar::testing
