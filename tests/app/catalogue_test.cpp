// The catalogue: the original words by default, the template translators
// start from, and every language's words complete and its own.

#include "app/catalogue.h"
#include "app/languages.h"
#include "app/command_line.h"
#include "app/options.h"
#include "app/translations.h"
#include "platform/system/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace kestavar::testing {
namespace {

// Writes text as one quoted PO string. A quote or a backslash gets a backslash before it, so say
// "hi" comes out as "say \"hi\"". The bytes of UTF-8 letters pass through as they are, since none
// of them equals an ASCII quote, backslash or newline.
std::string po_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The newline has its own branch because the character itself is replaced by a backslash
        // and the letter n; a raw line break may not stand inside a quoted PO string.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// po/kestavar.pot as the catalogue lists its words.
std::string expected_template() {
    // The entry with the empty msgid is the PO header, and it has to come first. The test below
    // compares the whole text byte for byte, so a change to this wording needs the same change in
    // po/kestavar.pot.
    std::string pot =
        "# The words of Kestavar, for translators. Made from app/catalogue.cpp: the msgids are\n"
        "# the window's own words (as the window first showed them), the spoken words in English. A \"%s\" is a\n"
        "# value the program fills in; msgfmt --check holds each translation to the same values.\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: Kestavar\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    Words w = original_words();
    for (const Translatable& t : translatable_words()) {
        const std::string& id = t.word(w);
        pot += "\n";
        // Within an entry the order is the PO format's: the extracted comment, the flags, the
        // context, then the msgid. A null comment or context leaves its line out altogether; an
        // empty msgctxt would make a different entry from one without a context.
        if (t.comment) pot += std::string("#. ") + t.comment + "\n";
        // The flag is what makes msgfmt --check compare the values of msgid and msgstr. A per cent
        // sign anywhere in the word sets it, be it a %s or a literal %%.
        if (id.find('%') != std::string::npos) pot += "#, c-format\n";
        if (t.context) pot += "msgctxt " + po_string(t.context) + "\n";
        pot += "msgid " + po_string(id) + "\nmsgstr \"\"\n";
    }
    return pot;
}

TEST(Catalogue, TheTemplateListsEveryTranslatableWord) {
    // Read and written in binary, so that no platform's line-ending conversion can make equal
    // texts differ. A file that can't be opened leaves the text empty, which also counts as a
    // difference.
    std::ifstream file(KESTAVAR_SOURCE_DIR "/po/kestavar.pot", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string expected = expected_template();
    if (text.str() != expected) {
        // The expected template goes to the build directory and the source tree is left alone;
        // after an intended change of words, that copy can replace po/kestavar.pot. The stream is
        // a temporary, so the file is closed and complete before the failure names it.
        std::ofstream(KESTAVAR_BINARY_DIR "/kestavar.pot", std::ios::binary) << expected;
        FAIL() << "po/kestavar.pot differs from the catalogue's words; the template they give is "
               << KESTAVAR_BINARY_DIR "/kestavar.pot";
    }
}

TEST(Catalogue, EachTranslatableWordIsOneEntry) {
    // An entry's key is its context together with its word, as in gettext: the same word may
    // appear twice if the contexts differ. A missing context is stored as an empty string, and
    // insert reports false in .second for a pair already there.
    std::set<std::pair<std::string, std::string>> seen;
    Words w = original_words();
    for (const Translatable& t : translatable_words())
        EXPECT_TRUE(seen.insert({t.context ? t.context : "", t.word(w)}).second) << t.word(w);
}

TEST(Catalogue, FillPutsValuesWhereThePatternSays) {
    // Both values are passed for every pattern, so a pattern with one place also shows that the
    // surplus value is ignored. "%%%s" is read from the left: %% gives a per cent sign, then %s
    // gives 20. The numbered places pick values by position, whatever their order in the pattern.
    const struct {
        const char* pattern;
        const char* a;
        const char* b;
        const char* filled;
    } cases[] = {
        {"Illumination %s", "20 %", "", "Illumination 20 %"},
        {"%s %%", "20", "", "20 %"},
        {"%%%s", "20", "", "%20"},
        {"北緯%s", "45°", "", "北緯45°"},
        {"%s: %s", "Equator", "January", "Equator: January"},
        {"%2$s, %1$s", "a", "b", "b, a"},
        {"%s %s %s", "a", "b", "a b "},     // a value too few: empty
        {"100%", "a", "", "100%"},           // a lone per cent sign at the end stays
        {"%d %", "a", "", "%d %"},           // what is no value stays as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.pattern, {c.a, c.b}), c.filled) << c.pattern;
}

TEST(Catalogue, EveryLanguageTranslatesEveryWord) {
    // Without a lower bound, an empty list of languages would let the loop below pass with nothing
    // checked.
    ASSERT_GE(languages().size(), 30u);
    for (const Language& language : languages()) {
        const LanguageTranslations* file = nullptr;
        for (const LanguageTranslations& f : embedded_translations())
            if (std::strcmp(f.tag, language.tag) == 0) file = &f;
        // An assertion rather than an expectation, because the loops below read through file. It
        // ends the whole test, so the languages after the missing one are not reached.
        ASSERT_NE(file, nullptr) << "no po/" << language.tag << ".po";
        Words w = original_words();
        for (const Translatable& t : translatable_words()) {
            bool found = false;
            for (std::size_t i = 0; i < file->count; ++i) {
                const Translation& e = file->entries[i];
                // Word and context must both agree. The contexts agree when both are null or both
                // hold the same text, and strcmp is reached only once both are known not to be
                // null.
                found = found || (t.word(w) == e.id &&
                                  ((!e.context && !t.context) ||
                                   (e.context && t.context && !std::strcmp(e.context, t.context))));
            }
            EXPECT_TRUE(found) << language.tag << ": " << t.word(w);
        }
    }
}

// Once a language is chosen, the latitude boxes write their degrees with the
// degree sign in that language's abbreviation (CLDR's), not the original
// asterisk, and the panel's sentence is the language's own.
TEST(Catalogue, AChosenLanguageWritesItsOwnBoxesAndSentence) {
    for (const Language& language : languages()) {
        const Words w = words_in(language);
        EXPECT_NE(w.latitude_note, original_words().latitude_note) << language.tag;
        // Boxes 0 and 6 are the poles, which are written as words without degrees, so the loop
        // runs from 1 to 5. Box 3 is the Equator and must contain the language's own word for it;
        // the other four must contain a degree sign.
        for (int i = 1; i <= 5; ++i) {
            const std::string& box = w.latitude_boxes[std::size_t(i)];
            EXPECT_EQ(box.find('*'), std::string::npos) << language.tag << ": " << box;
            EXPECT_NE(box.find(i == 3 ? w.equator : std::string("°")), std::string::npos)
                << language.tag << ": " << box;
        }
        EXPECT_EQ(w.language, language.tag);
    }
    const Language* german = find_language("de");
    ASSERT_NE(german, nullptr);
    const Words de = words_in(*german);
    EXPECT_EQ(de.latitude_boxes[0], "Norden");
    EXPECT_EQ(de.latitude_boxes[1], "60° N");
    EXPECT_EQ(de.latitude_boxes[5], "60° S");
    // The no-break space is written as an escape because in the source it looks just like a plain
    // space, and a plain space here would make the comparison fail.
    EXPECT_EQ(illumination_caption(de, 20), "Beleuchtung 20\u00a0%"); // CLDR: a no-break space
}

TEST(Languages, ATagFindsTheNearestLanguage) {
    // Case, an underscore for a hyphen and an encoding suffix make no difference, and a region
    // without its own entry falls back to its language. Chinese is settled by script or region: TW
    // and HK give zh-Hant, CN and a bare zh give zh-Hans. "d" and "english" find nothing, so
    // neither a shortened tag nor a language's name is taken for a tag.
    const struct {
        const char* asked;
        const char* found; // nullptr: none
    } cases[] = {
        {"de", "de"},           {"DE", "de"},           {"de-AT", "de"},
        {"de_DE.UTF-8", "de"},  {"pt-BR", "pt"},        {"pt_PT", "pt"},
        {"zh", "zh-Hans"},      {"zh-CN", "zh-Hans"},   {"zh-Hans-CN", "zh-Hans"},
        {"zh-TW", "zh-Hant"},   {"zh-HK", "zh-Hant"},   {"zh_Hant", "zh-Hant"},
        {"iw", "he"},           {"fa-IR", "fa"},        {"ar-EG-u-ca-islamic", "ar"},
        {"", nullptr},          {"xx", nullptr},        {"d", nullptr},
        {"-", nullptr},         {"english", nullptr},
    };
    for (const auto& c : cases) {
        const Language* l = find_language(c.asked);
        if (!c.found)
            EXPECT_EQ(l, nullptr) << c.asked;
        else
            EXPECT_TRUE(l && std::string(l->tag) == c.found) << c.asked;
    }
}

TEST(Languages, ChoosingSetsTheWordsAndTheSystemsMonthsAndGoesBack) {
    EXPECT_FALSE(choose_language("xx"));
    // Compared by address: with no language chosen, words() is the very object original_words()
    // returns. The choice is shared by the whole process, so this holds only if the tests run
    // before it went back to the original words, as they do with choose_language("").
    EXPECT_EQ(&words(), &original_words());
    ASSERT_TRUE(choose_language("de-DE"));
    EXPECT_EQ(words().language, "de");
    // Months are numbered from 1, so 3 is March. The system's services are asked here, not the
    // catalogue: one call to choose_language has to move both.
    EXPECT_EQ(sys::services().month_name(3), "März");
    EXPECT_EQ(sys::services().decimal_separator(), ",");
    ASSERT_TRUE(choose_language("ru"));
    EXPECT_EQ(sys::services().month_name(1), "Январь");
    // The empty tag is a valid choice meaning the original words, so it returns true, unlike the
    // unknown "xx" above.
    ASSERT_TRUE(choose_language(""));
    EXPECT_EQ(words().language, "");
    EXPECT_EQ(sys::services().month_name(3), "March"); // the neutral answers again
}

} // namespace
} // namespace kestavar::testing

namespace kestavar::testing {
namespace {

TEST(LanguageOption, TheCommandLineChoosesALanguageByItsTag) {
    const char* de[] = {"kestavar", "--language=de-AT"};
    // The option holds the tag of the language found, not the text typed: de-AT is kept as "de",
    // and in the link below zh-TW as "zh-Hant".
    EXPECT_EQ(parse_command_line(2, de).opening.language, "de");
    const char* unknown[] = {"kestavar", "--language=xx"};
    const Options wrong = parse_command_line(2, unknown);
    // An unknown tag leaves the option unset, which is different from an empty tag, and the
    // problem text quotes what was typed.
    EXPECT_FALSE(wrong.opening.language);
    EXPECT_NE(wrong.problem.find("no language \"xx\""), std::string::npos) << wrong.problem;
    const char* help[] = {"kestavar", "--help"};
    EXPECT_TRUE(parse_command_line(2, help).help);
    const char* version[] = {"kestavar", "--version"};
    EXPECT_TRUE(parse_command_line(2, version).version);
    EXPECT_EQ(parse_link("?language=zh-TW").opening.language, "zh-Hant");
    // --help and --version belong to the command line, not to a link.
    EXPECT_FALSE(parse_link("help").help);
    EXPECT_NE(options_help().find("--language=CODE"), std::string::npos);
    EXPECT_NE(options_help().find(original_words().help_language), std::string::npos);
}

// Stands in for the place where the chosen language is kept between starts. It is static so that
// the reading and the writing function, which capture nothing, share one value.
struct Remembered {
    static inline std::string kept;
};

TEST(LanguageOption, AStartTakesTheAskedLanguageElseTheRememberedOne) {
    set_language_memory({[] { return Remembered::kept; },
                         [](const std::string& tag) { Remembered::kept = tag; }});
    Remembered::kept = "fr";
    // No language asked for, so the remembered one is read.
    choose_language_at_start(std::nullopt);
    EXPECT_EQ(words().language, "fr");
    choose_language_at_start(std::string("ja"));
    EXPECT_EQ(words().language, "ja");
    EXPECT_EQ(Remembered::kept, "fr"); // a shortcut's language is not the pupil's choice
    ASSERT_TRUE(choose_and_remember_language("uk"));
    EXPECT_EQ(Remembered::kept, "uk");
    // A tag that finds no language must not overwrite what is remembered, or one bad choice would
    // lose the good one.
    EXPECT_FALSE(choose_and_remember_language("klingon"));
    EXPECT_EQ(Remembered::kept, "uk");
    Remembered::kept = "no-such";
    choose_language(""); // a remembered tag no longer known is passed over
    choose_language_at_start(std::nullopt);
    EXPECT_EQ(words().language, "");
    // The memory and the chosen words outlive the test, so both are put back; otherwise later
    // tests would start in another language or read this one's memory.
    set_language_memory({});
    choose_language("");
}

} // namespace
} // namespace kestavar::testing

namespace kestavar::testing {
namespace {

// In right-to-left text the number keeps its degree sign after it, as one
// left-to-right unit, whatever bidi the platform has; in other text nothing is added.
TEST(Catalogue, DegreesStayWithTheirNumberInRightToLeftText) {
    const Language* arabic = find_language("ar");
    const Language* german = find_language("de");
    ASSERT_TRUE(arabic && german);
    const Words ar = words_in(*arabic), de = words_in(*german);
    EXPECT_EQ(degrees(de, "45"), "45°");
    // U+202A opens a left-to-right embedding and U+202C closes it, so both must surround number
    // and sign together. The box below has the same marks inside the value that fills the Arabic
    // pattern for north.
    EXPECT_EQ(degrees(ar, "45"), "\u202a45°\u202c");
    EXPECT_EQ(ar.latitude_boxes[1], fill(ar.north, {"\u202a60°\u202c"}));
    EXPECT_EQ(degrees(original_words(), "30"), "30°");
}

} // namespace
} // namespace kestavar::testing

namespace kestavar::testing {
namespace {

// What the program says about a command line is said in the language the
// same command line asks for.
TEST(LanguageOption, TheCommandLinesProblemsAreSaidInItsLanguage) {
    const char* line[] = {"kestavar", "--language=de", "--phase=999"};
    // The language is chosen in a pass of its own before the parsing, because the parser words its
    // problem as it goes. In the other order the complaint about phase 999 would come out in the
    // original words.
    choose_language_from_command_line(3, line);
    const Options o = parse_command_line(3, line);
    EXPECT_EQ(words().language, "de");
    EXPECT_NE(o.problem.find("die Phase ist eine ganze Zahl"), std::string::npos) << o.problem;
    EXPECT_NE(o.problem.find("das Fenster öffnet sich wie gewohnt"), std::string::npos) << o.problem;
    EXPECT_NE(help_text().find("öffnet bei dieser Phase"), std::string::npos);
    // An unknown language is the parser's to report, in the original words.
    const char* unknown[] = {"kestavar", "--language=xx"};
    choose_language_from_command_line(2, unknown);
    EXPECT_EQ(words().language, "");
    EXPECT_EQ(parse_command_line(2, unknown).problem,
              "kestavar: --language: no language \"xx\"; --help lists them; the window opens as "
              "usual.");
    // A language given twice is refused as every repeated option is: the
    // remembered language, whichever comes last or first (the link does so too).
    set_language_memory({[] { return std::string("fr"); }, nullptr});
    // Each row ends in a null pointer as argv does, and the count passed is 3. The third row shows
    // that a second --language without a value counts as a repetition too.
    const char* twice[][4] = {{"kestavar", "--language=ar", "--language=de", nullptr},
                              {"kestavar", "--language=de", "--language=de", nullptr},
                              {"kestavar", "--language=de", "--language", nullptr},
                              {"kestavar", "--language=xx", "--language=de", nullptr}};
    for (const auto& args : twice) {
        choose_language_from_command_line(3, args);
        EXPECT_EQ(words().language, "fr") << args[1] << " " << args[2];
        EXPECT_NE(parse_command_line(3, args).problem.find("--language"), std::string::npos);
    }
    // Given once, the option wins over the remembered "fr", and another option before it doesn't
    // matter.
    const char* once[] = {"kestavar", "--phase=3", "--language=de"};
    choose_language_from_command_line(3, once);
    EXPECT_EQ(words().language, "de");
    set_language_memory({});
    choose_language("");
}

} // namespace
} // namespace kestavar::testing
