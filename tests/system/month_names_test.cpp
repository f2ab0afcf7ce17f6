#include "platform/system/month_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* raw;
    const char* shown;
};

// What every backend's source may hand over, and what the window shows.
const NameCase kNames[] = {
    {"январь", "Январь"},          // Wine's Russian names
    {"Январь", "Январь"},          // glibc's standalone Russian names
    {"styczeń", "Styczeń"},        // Polish
    {"październik", "Październik"},
    {"janvier", "Janvier"},        // French
    {"écrit", "Écrit"},            // Latin-1 first letter
    {"ŀ", "Ŀ"},                    // Latin Extended-A, odd-capital run
    {"ūdens", "Ūdens"},            // Latin Extended-A, even-capital run
    {"ıx", "Ix"},                  // dotless i takes a plain capital I
    {"ιανουάριος", "Ιανουάριος"}, // Greek
    {"απρίλιος", "Απρίλιος"},
    {"όχι", "Όχι"},                // accented Greek capital
    {"ѓ", "Ѓ"},                    // Cyrillic beyond the basic 32 letters
    {"հունվար", "Հունվար"},        // Armenian
    {"1月", "1月"},                // no case: unchanged
    {"يناير", "يناير"},
    {"  gener \n", "Gener"},       // surrounding white space dropped
    {"", ""},
    {"\xFF\xFEoops", "\xFF\xFEoops"}, // not UTF-8: passed through untouched
    {"\xD0", "\xD0"},                 // a truncated sequence
    {"\xC0\xAF" "ab", "\xC0\xAF" "ab"}, // an overlong form
    {"\xED\xA0\x80" "ab", "\xED\xA0\x80" "ab"}, // a surrogate
    {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"}, // past U+10FFFF
    {"\xEF\xBF\xBD" "ab", "\xEF\xBF\xBD" "ab"}, // U+FFFD itself, which has no case
    {"\xF0\x9F\x8C\x99moon", "\xF0\x9F\x8C\x99moon"}, // four bytes, no case
    {"ǆ", "ǆ"},                    // beyond the alphabets the rule knows: kept
};

class MonthDisplayName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MonthDisplayName, FirstLetterIsCapitalisedAndTheRestKept) {
    EXPECT_EQ(month_names::display_name(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sources, MonthDisplayName, ::testing::ValuesIn(kNames));

TEST(MonthDisplayName, UpperCaseLettersAndOtherCodePointsAreFixedPoints) {
    for (char32_t c : {U'A', U'Z', U'Ä', U'Ā', U'Ω', U'Я', U'Ё', U'Ա', U'1', U'月', U'÷', U'ĸ'})
        EXPECT_EQ(month_names::to_upper(c), c) << std::uint32_t(c);
}

} // namespace
