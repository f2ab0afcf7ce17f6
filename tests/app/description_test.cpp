// The window in words: the phase, the point on the map and the month strip,
// said with the numbers the read-outs and captions show.

#include "app/description.h"

#include "app/catalogue.h"

#include <gtest/gtest.h>

namespace kestavar::testing {
namespace {

const Disc kDisc{140, 140, 140};
const std::array<std::string, 12> kEnglish = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

TEST(Description, PhaseSaysTheArrowsDirectionAndTheReadOutsPerCent) {
    // The slider runs from 0 to 280. Its middle, 140, still counts as waxing and 141 is the first
    // waning step, both at 100 %. No step reads 50 %: 70 gives 49 and 71 gives 51, mirrored at 211
    // and 210.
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
        EXPECT_EQ(describe_phase(Phase(c.v, kDisc, 280)), c.words) << c.v;
}

TEST(Description, PhaseSaysNothingBeforeTheDiscIsMeasured) {
    // With a default Disc the answer is nullopt, so callers must be ready for no sentence at all.
    EXPECT_EQ(describe_phase(Phase(29, Disc{}, 32767)), std::nullopt);
}

TEST(Description, PointSpellsOutTheReadOuts) {
    // On a 360 by 180 map one pixel is one degree and (180, 90) is 0° by 0°. So (100, 45) is 100 -
    // 180 = -80, 80° west, and 90 - 45 = 45° north. Longitude zero is said as east, and the
    // separator shows only in a fraction, as in 179,5°.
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
        EXPECT_EQ(describe_point(map_point(c.x, c.y, 360, 180), c.separator), c.words)
            << c.x << ", " << c.y;
}

// The words of a press on row y of a 180-row map.
std::string months_at(double y, bool waning, const std::array<std::string, 12>& names,
                      const std::string& separator) {
    return describe_months(map_latitude(float(y), 180), month_turns(y, waning), names, separator);
}

TEST(Description, MonthsGiveTheLatitudeThenEachMonthWithItsCaptionsAngle) {
    // The angles swing by 23.5° times a sine in steps of 30°. On the Equator January is 90 + 11.75
    // = 101.75 and March 90 + 23.5 = 113.5, while June and December stay at 90. Waning turns the
    // swing round: at row 30 March is 30 - 23.5 = 6.5.
    EXPECT_EQ(months_at(90, false, kEnglish, "."),
              "Equator: January 101.75°, February 110.35°, March 113.5°, April 110.35°, "
              "May 101.75°, June 90°, July 78.25°, August 69.65°, September 66.5°, "
              "October 69.65°, November 78.25°, December 90°");
    EXPECT_EQ(months_at(30, true, kEnglish, ","),
              "60° north: January 18,25°, February 9,65°, March 6,5°, April 9,65°, May 18,25°, "
              "June 30°, July 41,75°, August 50,35°, September 53,5°, October 50,35°, "
              "November 41,75°, December 30°");
}

// Each month's words carry the number its caption shows, whatever the row.
TEST(Description, MonthsSayEveryCaptionsNumber) {
    for (double y : {0.0, 17.5, 66.0, 90.0, 133.25, 179.0})
        for (bool waning : {false, true}) {
            const MonthTurns turns = month_turns(y, waning);
            const std::string words =
                describe_months(map_latitude(float(y), 180), turns, kEnglish, ",");
            for (int slot = 0; slot < kMonthSlots; ++slot) {
                const std::string caption = slot_caption(original_words(), turns[std::size_t(slot)], ",");
                // The caption's number is what follows "Degree ", so this relies on the original
                // words: "Degree 90" for June becomes "June 90°". Both texts use the comma, or the
                // fractions would differ.
                const std::string said = kEnglish[std::size_t(slot)] + " " +
                                         caption.substr(std::string("Degree ").size()) + "°";
                EXPECT_NE(words.find(said), std::string::npos) << y << " " << said;
            }
        }
}

TEST(Description, MonthsKeepTheUsersNamesAndNumberAMonthWithoutOne) {
    std::array<std::string, 12> names = {"Январь",   "Февраль", "Март",   "Апрель",
                                         "Май",      "Июнь",    "Июль",   "Август",
                                         "Сентябрь", "Октябрь", "Ноябрь", ""};
    // The point as separator keeps commas out of the numbers, so the first comma ends January.
    const std::string words = months_at(0, true, names, ".");
    EXPECT_EQ(words.substr(0, words.find(',')), "90° north: Январь -11.75°");
    // The top row's June remainder of the sine never reads as minus zero.
    EXPECT_NE(words.find("Июнь 0°,"), std::string::npos) << words;
    // December's name is empty, so its number, 12, is said in its place.
    EXPECT_TRUE(words.ends_with(", 12 0°")) << words;
}

} // namespace
} // namespace kestavar::testing
