// The options a teacher's shortcut or link opens the window with: what each
// reads, and that whatever else is given opens the window as usual, with one
// line that says what was wrong.

#include "app/options.h"
#include "platform/unicode/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestavar::testing {
namespace {

// Builds what main() would get: the program's name comes first and counts, so one option makes
// argc 2. The pointers borrow from args, which lives until the parse has returned.
Options command_line(std::vector<std::string> args) {
    std::vector<const char*> argv{"kestavar"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return parse_command_line(int(argv.size()), argv.data());
}

// An opening lists phase, point and months first, and empty braces mean "not given", which differs
// from 0: --phase=0 must give a phase of 0, not an unset one. The links also cover a query with
// and without its question mark, and a comma escaped as %2C. The order of the options makes no
// difference.
TEST(Options, TheCommandLineAndALinkReadTheSameState) {
    struct Case {
        std::vector<std::string> args;
        const char* query;
        Opening opening;
    } cases[] = {
        {{}, "", {}},
        {{"--phase=100"}, "?phase=100", {100, {}, {}, {}}},
        {{"--phase=0"}, "phase=0", {0, {}, {}, {}}},
        {{"--phase=280"}, "phase=280", {280, {}, {}, {}}},
        {{"--point=40,-20"}, "point=40,-20", {{}, MapPlace{40, -20}, {}, {}}},
        {{"--point=-89,179"}, "point=-89%2C179", {{}, MapPlace{-89, 179}, {}, {}}},
        {{"--point=0,0"}, "point=0,0", {{}, MapPlace{0, 0}, {}, {}}},
        {{"--months=40"}, "months=40", {{}, {}, 40, {}}},
        {{"--months=-89"}, "months=-89", {{}, {}, -89, {}}},
        {{"--phase=100", "--point=40,-20", "--months=40"},
         "phase=100&point=40,-20&months=40",
         {100, MapPlace{40, -20}, 40, {}}},
        {{"--months=-5", "--phase=7"}, "months=-5&phase=7", {7, {}, -5, {}}},
    };
    for (const Case& c : cases) {
        const Options from_args = command_line(c.args);
        const Options from_link = parse_link(c.query);
        EXPECT_EQ(from_args.problem, "") << c.query;
        EXPECT_EQ(from_link.problem, "") << c.query;
        // The whole opening is compared, so an option that was not given must also stay unset.
        EXPECT_EQ(from_args.opening, c.opening) << c.query;
        EXPECT_EQ(from_link.opening, c.opening) << c.query;
    }
}

// Numbers must be plain whole ones: a plus sign, a space, a decimal point, an exponent or a
// hexadecimal prefix is refused even where the value itself would fit, as in 1e2. The limits are
// tried one step outside: 281 and -1 for the phase, 90 for a latitude, 180 for a longitude. Names
// must match exactly, with both dashes and in lower case.
TEST(Options, HostileValuesOpenTheWindowAsUsualAndSayWhy) {
    // Far longer than the line may be, so the message has to cut the value and show "..." for the
    // rest.
    const std::string huge(5000, '9');
    struct Case {
        std::vector<std::string> args;
        const char* says; // a part of the one line
    } cases[] = {
        {{"--phase=281"}, "--phase: the phase is a whole number from 0"},
        {{"--phase=-1"}, "not \"-1\""},
        {{"--phase=99999999999999999999999"}, "not \"99999999999999999999999\""},
        {{"--phase=" + huge}, "..."},
        {{"--phase=nan"}, "not \"nan\""},
        {{"--phase=NaN"}, "not \"NaN\""},
        {{"--phase=inf"}, "not \"inf\""},
        {{"--phase=1e2"}, "not \"1e2\""},
        {{"--phase=100.0"}, "not \"100.0\""},
        {{"--phase= 100"}, "not \" 100\""},
        {{"--phase=+100"}, "not \"+100\""},
        {{"--phase=0x10"}, "not \"0x10\""},
        {{"--phase=-"}, "not \"-\""},
        {{"--phase="}, "not \"\""},
        {{"--phase"}, "--phase needs a value: --phase=0..280"},
        {{"--phase=10", "--phase=20"}, "--phase is given twice"},
        {{"--point=90,0"}, "--point: the point is LATITUDE,LONGITUDE"},
        {{"--point=0,180"}, "not \"0,180\""},
        {{"--point=40"}, "not \"40\""},
        {{"--point=40,"}, "not \"40,\""},
        {{"--point=,40"}, "not \",40\""},
        {{"--point=40,-20,5"}, "not \"40,-20,5\""},
        {{"--point=40;-20"}, "not \"40;-20\""},
        {{"--point=nan,nan"}, "not \"nan,nan\""},
        {{"--months=90"}, "--months: the months' latitude"},
        {{"--months=-90"}, "not \"-90\""},
        {{"--months=4O"}, "not \"4O\""},
        {{"--months=40", "--phase=3", "--months=40"}, "--months is given twice"},
        {{"--colour=red"}, "unknown option \"--colour\""},
        {{"phase=100"}, "unknown option \"phase\""},
        {{"-phase=100"}, "unknown option \"-phase\""},
        {{"--PHASE=100"}, "unknown option \"--PHASE\""},
        {{""}, "unknown option \"\""},
        {{"--"}, "unknown option \"--\""},
        {{"--phase=1\n2"}, "not \"1?2\""},
        // A good option before or after a bad one is not taken either.
        {{"--phase=100", "--months=400"}, "--months:"},
        {{"--months=400", "--phase=100"}, "--months:"},
    };
    for (const Case& c : cases) {
        const Options o = command_line(c.args);
        const std::string shown = c.args.empty() ? "" : c.args[0];
        // One bad option empties the whole opening: with --phase=100 and --months=400 the good
        // phase is dropped too, whichever comes first.
        EXPECT_TRUE(o.opening.empty()) << shown;
        EXPECT_FALSE(o.help || o.version) << shown;
        EXPECT_NE(o.problem.find(c.says), std::string::npos) << shown << ": " << o.problem;
        EXPECT_TRUE(o.problem.starts_with("kestavar: ")) << o.problem;
        EXPECT_TRUE(o.problem.ends_with("; the window opens as usual.")) << o.problem;
        // The message must stay one line even when the value holds a line break: "1\n2" is shown
        // as "1?2".
        EXPECT_EQ(o.problem.find('\n'), std::string::npos) << o.problem;
        EXPECT_LT(o.problem.size(), 300u) << o.problem;
    }
}

// What a line shows of a wrong value is whole characters: a long value is cut
// between two of them, and bytes that are no character show as "?", so the
// line is UTF-8 however the value came (typed, or percent-escaped in a link).
TEST(Options, AWrongValueIsShownInWholeCharacters) {
    // decode_utf8 moves pos on past what it read, so the loop has no step of its own. Bytes that
    // do not decode come back as the replacement character, and a text that really contained that
    // character would fail as well.
    const auto whole_characters = [](const std::string& text) {
        for (std::size_t pos = 0; pos < text.size();)
            if (unicode::decode_utf8(text, pos) == unicode::kReplacementCharacter) return false;
        return true;
    };
    const auto times = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    // The long values are about 60 bytes of characters two, three and four bytes wide, so a cut at
    // a fixed byte count could split one. The leading "1" puts each two-byte character at an odd
    // offset, where a cut after an even number of bytes would halve it. The short values end in or
    // begin with broken sequences. "\xFF\xFE" "1" is written in two pieces because \xFE1 would be
    // read as a single escape.
    struct Case {
        std::string value;   // as the command line gives it
        std::string escaped; // the same in a link
        const char* says;
    } cases[] = {
        {"1" + times("\u00e9", 30), "1" + times("%C3%A9", 30), "not \"1\u00e9\u00e9"},
        {times("\u5b66", 20), times("%E5%AD%A6", 20), "..."},
        {times("\U0001F600", 15), times("%F0%9F%98%80", 15), "..."},
        {"4\xC3", "4%C3", "not \"4?\""},
        {"\xFF\xFE" "1", "%FF%FE1", "not \"??1\""},
        {"1\xE5\xAD", "1%E5%AD", "not \"1?"},
    };
    for (const Case& c : cases) {
        const Options from_args = command_line({"--phase=" + c.value});
        const Options from_link = parse_link("phase=" + c.escaped);
        // Both ways in must quote the value alike. Just a part of each line is looked for, because
        // the command line and a link begin their messages differently.
        for (const Options* o : {&from_args, &from_link}) {
            EXPECT_TRUE(o->opening.empty()) << c.escaped;
            EXPECT_TRUE(whole_characters(o->problem)) << c.escaped << ": " << o->problem;
            EXPECT_NE(o->problem.find(c.says), std::string::npos) << c.escaped << ": " << o->problem;
        }
    }
}

// Unlike the command line, which refuses an option it does not know, a link skips names that are
// not the window's, with or without a value.
TEST(Options, ALinkLeavesOtherNamesAloneAndRefusesBadValuesOfItsOwn) {
    // The page's own (lang, month, timing) and a site's are not the window's.
    const Options other = parse_link("?lang=de-DE&month=3&timing&utm_source=mail&phase=50");
    EXPECT_EQ(other.problem, "");
    EXPECT_EQ(other.opening, (Opening{50, {}, {}, {}}));

    // A name without "=" reads as an empty value, and a repeated name is refused even when both
    // values agree. A plus sign decodes to a space, so 40,+20 is refused as "40, 20". An escape
    // that is cut short stays as typed, and the zero byte from %00 shows as "?".
    struct Case {
        const char* query;
        const char* says;
    } cases[] = {
        {"phase=300", "The link's phase: the phase is a whole number"},
        {"phase=", "not \"\""},
        {"phase", "not \"\""},
        {"phase=NaN", "not \"NaN\""},
        {"phase=1&phase=1", "The link's phase is given twice"},
        {"point=40%2C-200", "not \"40,-200\""},
        {"point=40,+20", "not \"40, 20\""},
        {"months=%", "not \"%\""},
        {"months=%4", "not \"%4\""},
        {"months=%00", "not \"?\""},
        {"months=1e1&phase=3", "The link's months:"},
        // A page has no --help: a link's unknown language points to none.
        {"language=xx-invalid", "The link's language: no language \"xx-invalid\"; the window"},
        {"language=", "The link's language: no language \"\"; the window"},
        {"language=ar&language=de", "The link's language is given twice"},
    };
    for (const Case& c : cases) {
        const Options o = parse_link(c.query);
        EXPECT_TRUE(o.opening.empty()) << c.query;
        EXPECT_EQ(o.problem.find("--help"), std::string::npos) << c.query << ": " << o.problem;
        EXPECT_NE(o.problem.find(c.says), std::string::npos) << c.query << ": " << o.problem;
        EXPECT_TRUE(o.problem.ends_with("; the window opens as usual.")) << o.problem;
    }
}

// The states include 0 for the phase and for the months, which a link must write out rather than
// leave off as if unset.
TEST(Options, ALinkMadeFromAStateReadsBackAsThatState) {
    const Opening states[] = {
        {},
        {100, {}, {}, {}},
        {0, MapPlace{-89, -179}, 89, {}},
        {280, MapPlace{40, -20}, 40, {}},
        {{}, {}, 0, {}},
    };
    for (const Opening& s : states) {
        const std::string query = link_query(s);
        const Options back = parse_link(query);
        EXPECT_EQ(back.problem, "") << query;
        EXPECT_EQ(back.opening, s) << query;
    }
    // Pins the text itself: the round trip above would still pass if the writer and the reader
    // both changed a name, yet links already handed out would stop working.
    EXPECT_EQ(link_query({100, MapPlace{40, -20}, 40, {}}), "phase=100&point=40,-20&months=40");
}

TEST(Options, TheHelpNamesEveryOptionOnALineOfItsOwn) {
    const std::string help = options_help();
    for (const OptionRow& row : option_rows())
        EXPECT_NE(help.find("  --" + std::string(row.name)), std::string::npos) << row.name;
    // With every name found above, the count of line breaks allows no heading or wrapped line:
    // adding one to the help fails here.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), std::ptrdiff_t(option_rows().size()));
}

} // namespace
} // namespace kestavar::testing
