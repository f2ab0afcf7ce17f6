// Right-to-left month names as they are drawn: Arabic letters joined, runs in
// the order the eye reads them.

#include "platform/forms/text_shaping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u32string visual(const std::u32string& logical) {
    const std::vector<char32_t> out =
        forms::text::visual_line(std::span<const char32_t>(logical.data(), logical.size()));
    return {out.begin(), out.end()};
}

std::string hex(const std::u32string& s) {
    std::string out;
    char buffer[12];
    for (char32_t c : s) {
        std::snprintf(buffer, sizeof buffer, "%04X ", unsigned(c));
        out += buffer;
    }
    return out;
}

TEST(VisualLine, RightToLeftTextIsJoinedAndReversed) {
    const struct {
        const char* what;
        std::u32string logical, drawn;
    } cases[] = {
        {"Latin stays as it is", U"March 1", U"March 1"},
        {"CJK stays as it is", U"1月", U"1月"},
        {"Hebrew reverses", U"\u05D9\u05E0\u05D5\u05D0\u05E8", U"\u05E8\u05D0\u05D5\u05E0\u05D9"},
        // yeh noon alef yeh reh: initial, medial, final; alef does not join
        // forward, so the second yeh starts again; reh ends.
        {"Arabic January", U"\u064A\u0646\u0627\u064A\u0631",
         U"\uFEAE\uFEF3\uFE8E\uFEE8\uFEF3"},
        {"a lone letter is isolated", U"\u0628", U"\uFE8F"},
        {"two dual-joining letters", U"\u0628\u0628", U"\uFE90\uFE91"},
        {"hamza joins nothing", U"\u0628\u0621\u0628", U"\uFE8F\uFE80\uFE8F"},
        {"lam with alef is one ligature", U"\u0644\u0627", U"\uFEFB"},
        {"joined lam-alef takes its final form", U"\u0633\u0644\u0627\u0645",
         U"\uFEE1\uFEFC\uFEB3"},
        {"vowel marks do not break a join", U"\u0628\u064E\u0628", U"\uFE90\u064E\uFE91"},
        {"Persian letters join too", U"\u067E\u06CC", U"\uFBFD\uFB58"},
        // meem alef yeh waw, then a number that still reads left to right.
        {"a number in Arabic text", U"\u0645\u0627\u064A\u0648 2024",
         U"2024 \uFEEE\uFEF3\uFE8E\uFEE3"},
        {"a Hebrew word in a Latin line", U"May \u05D0\u05D1", U"May \u05D1\u05D0"},
        {"a Latin word in a Hebrew line", U"\u05D0 May \u05D1", U"\u05D1 May \u05D0"},
        {"empty", U"", U""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(visual(c.logical)), hex(c.drawn)) << c.what;
}

} // namespace
