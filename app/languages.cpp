// A language's words are put together once, when it is chosen: the
// translations the build embedded, and what CLDR keeps (app/cldr_words.inc,
// made by tools/cldr_words.py).

#include "app/languages.h"

#include "app/translations.h"
#include "platform/forms/accessible.h"
#include "platform/system/services.h"

#include <array>
#include <cstring>
#include <memory>

namespace kestavar {

namespace {

// The rows of the included table fill these members by position, so a change of their order here
// must be made in tools/cldr_words.py as well.
struct CldrWords {
    const char* tag;
    const char* own_name;
    bool right_to_left;
    const char* decimal_separator;
    const char* percent;
    std::array<const char*, 4> short_coordinates; // north, south, west, east
    std::array<const char*, 4> long_coordinates;
    const char* list_separator;
    std::array<const char*, 12> months;
};

constexpr CldrWords kCldr[] = {
#include "app/cldr_words.inc"
};

constexpr std::size_t kCount = sizeof kCldr / sizeof kCldr[0];

// Runs at compile time. The entries point at the same string literals as the table, so they stay
// valid for the whole run.
constexpr std::array<Language, kCount> make_languages() {
    std::array<Language, kCount> list{};
    for (std::size_t i = 0; i < kCount; ++i)
        list[i] = {kCldr[i].tag, kCldr[i].own_name, kCldr[i].right_to_left};
    return list;
}
constexpr std::array<Language, kCount> kLanguages = make_languages();

// Changes ASCII letters only and ignores the locale, so a Turkish one cannot alter the "I" of a
// tag.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The tag in lower case with '-' between its parts, without a POSIX locale's
// codeset or modifier ("pt_BR.UTF-8@euro": "pt-br").
std::string normalised(std::string_view tag) {
    // A mark that is absent gives npos, the largest value, so min picks the first one present, or
    // keeps the whole tag.
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::string out;
    for (char c : tag)
        out += c == '_' ? '-' : lower(c);
    return out;
}

// Expects a tag already normalised; only the table's side is normalised here.
const Language* exactly(std::string_view tag) {
    for (const Language& l : kLanguages)
        if (normalised(l.tag) == tag) return &l;
    return nullptr;
}

// The one sys::Services the choice installs: the language's months and
// decimal separator over whatever answered before it.
class LanguageServices : public sys::Services {
  public:
    // Both pointers must be set before this object is installed, since the methods follow them
    // unchecked. choose_language does so.
    sys::Services* inner = nullptr;
    const CldrWords* cldr = nullptr;
    int current_month() override { return inner->current_month(); }
    std::string month_name(int month) override {
        return month >= 1 && month <= 12 ? cldr->months[std::size_t(month - 1)] : "";
    }
    std::string decimal_separator() override { return cldr->decimal_separator; }
};

// One object for the whole run; choose_language compares its address to tell whether it is
// installed.
LanguageServices& language_services() {
    static LanguageServices services;
    return services;
}

} // namespace

std::span<const Language> languages() {
    return kLanguages;
}

// Tries the exact tag, then the special cases, then ever shorter tags. Chinese comes before the
// shortening, which would cut "zh-tw" to "zh" and lose the script.
const Language* find_language(std::string_view asked) {
    const std::string tag = normalised(asked);
    if (tag.empty()) return nullptr;
    if (const Language* l = exactly(tag)) return l;
    // Chinese is chosen by its script, which a region implies.
    if (tag == "zh" || tag.starts_with("zh-")) {
        // A region counts only directly after "zh", so "zh-hans-hk" stays simplified, as does a
        // bare "zh".
        const bool traditional = tag.find("-hant") != std::string::npos ||
                                 tag == "zh-tw" || tag == "zh-hk" || tag == "zh-mo" ||
                                 tag.starts_with("zh-tw-") || tag.starts_with("zh-hk-") ||
                                 tag.starts_with("zh-mo-");
        return exactly(traditional ? "zh-hant" : "zh-hans");
    }
    // Hebrew's and Indonesian's old codes.
    if (tag == "iw" || tag.starts_with("iw-")) return exactly("he");
    if (tag == "in" || tag.starts_with("in-")) return exactly("id");
    // Drops one part from the end each time: "de-at-1996" is tried as "de-at", then "de".
    for (std::string shorter = tag; shorter.find('-') != std::string::npos;) {
        shorter.erase(shorter.rfind('-'));
        if (const Language* l = exactly(shorter)) return l;
    }
    return nullptr;
}

// Starts from the original words, so a word without a translation keeps its original text.
Words words_in(const Language& language) {
    Words w = original_words();
    const CldrWords* cldr = nullptr;
    for (const CldrWords& c : kCldr)
        if (std::strcmp(c.tag, language.tag) == 0) cldr = &c;
    if (!cldr) return w;
    for (const LanguageTranslations& file : embedded_translations()) {
        if (std::strcmp(file.tag, language.tag) != 0) continue;
        for (const Translatable& t : translatable_words()) {
            std::string& word = t.word(w);
            for (std::size_t i = 0; i < file.count; ++i) {
                const Translation& e = file.entries[i];
                // The context must agree as well as the text: "Equator" is both a caption without
                // context and a "spoken" word, and each may be translated differently.
                const bool same_context = (!e.context && !t.context) ||
                                          (e.context && t.context && std::strcmp(e.context, t.context) == 0);
                if (same_context && word == e.id) {
                    // Writes into w through the reference. The search must stop here, or later
                    // entries would be compared with the translation instead of the original.
                    word = e.text;
                    break;
                }
            }
        }
    }
    w.language = language.tag;
    // This and the coordinate patterns must be set before the boxes below, because degrees() and
    // fill read them.
    w.right_to_left = language.right_to_left;
    w.percent = cldr->percent;
    w.decimal_separator = cldr->decimal_separator;
    w.list_separator = cldr->list_separator;
    w.north = cldr->short_coordinates[0];
    w.south = cldr->short_coordinates[1];
    w.west = cldr->short_coordinates[2];
    w.east = cldr->short_coordinates[3];
    for (std::size_t m = 0; m < 12; ++m)
        w.months[m] = cldr->months[m];
    // The boxes between the poles and the Equator: their latitude in the
    // language's own abbreviation.
    w.latitude_boxes[1] = fill(w.north, {degrees(w, "60")});
    w.latitude_boxes[2] = fill(w.north, {degrees(w, "30")});
    w.latitude_boxes[3] = w.equator;
    w.latitude_boxes[4] = fill(w.south, {degrees(w, "30")});
    w.latitude_boxes[5] = fill(w.south, {degrees(w, "60")});
    return w;
}

// An unknown tag returns false before anything is changed; an empty one brings back the original
// words.
bool choose_language(std::string_view tag) {
    LanguageServices& services = language_services();
    if (tag.empty()) {
        set_words(original_words());
        // Puts the earlier services back only if ours are still the ones installed, so any set
        // since then are left in place.
        if (&sys::services() == &services) sys::set_services(services.inner);
        forms::SetAccessibleLanguage("");
        return true;
    }
    const Language* language = find_language(tag);
    if (!language) return false;
    const Words w = words_in(*language);
    set_words(w);
    // When one language follows another, ours are already installed. Storing them as inner would
    // make current_month call itself without end.
    if (&sys::services() != &services) services.inner = &sys::services();
    for (const CldrWords& c : kCldr)
        if (std::strcmp(c.tag, language->tag) == 0) services.cldr = &c;
    sys::set_services(&services);
    forms::SetAccessibleLanguage(language->tag);
    return true;
}

namespace {
LanguageMemory g_memory;
} // namespace

void set_language_memory(LanguageMemory memory) {
    g_memory = memory;
}

// Stores the tag of the language found, not the one asked for, so a shortened match is remembered
// as the table writes it. The original words are stored as an empty tag.
bool choose_and_remember_language(std::string_view tag) {
    if (!choose_language(tag)) return false;
    if (g_memory.write) g_memory.write(words().language);
    return true;
}

// An empty remembered tag counts as a choice of the original words and ends the search.
void choose_language_at_start(const std::optional<std::string>& asked) {
    if (asked && choose_language(*asked)) return;
    // A remembered tag the program no longer knows is passed over.
    if (g_memory.read && choose_language(g_memory.read())) return;
    choose_language("");
}

} // namespace kestavar
