/*
 * Decodes each table row's bytes to the end and compares the result with the expected code points,
 * where U+FFFD stands for broken input.
 */
#include "platform/unicode/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using unicode::decode_utf8;

std::u32string decode_all(std::string_view s) {
    std::u32string out;
    // The header has no step because decode_utf8 moves pos itself; it must advance at least one
    // byte per call, even on broken input, or this never ends.
    for (std::size_t pos = 0; pos < s.size();)
        out += decode_utf8(s, pos);
    return out;
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string code_points;
};

// The number of replacements depends on how far the bytes were valid: E2 82 is a good start cut
// short and gives one, but 80 may not follow E0, so E0 80 AF gives three.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Kestavar", U"Kestavar"},
    {"cyrillic", "Широта", U"Широта"},
    {"degree_sign", "30\xC2\xB0", U"30°"},
    {"four_bytes", "\xF0\x9F\x8C\x99", U"\U0001F319"},
    {"stray_continuation",
     "a\x80"
     "b",
     U"a\uFFFDb"},
    {"invalid_lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
    {"overlong_slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"overlong_three_bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"beyond_unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // A truncated sequence costs one replacement, and the next character survives.
    {"truncated_then_ascii",
     "\xD0"
     "A",
     U"\uFFFDA"},
    {"truncated_at_end", "\xE2\x82", U"\uFFFD"},
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, YieldsCodePointsAndReplacesWhatIsBroken) {
    EXPECT_EQ(decode_all(GetParam().bytes), GetParam().code_points);
}

// GoogleTest needs these names unique and free of spaces and punctuation, hence the underscores in
// the table.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
