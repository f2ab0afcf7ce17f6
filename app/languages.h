#pragma once
// The languages the program speaks, and the choice of one. Each is named in
// its own words, as CLDR names it ("Deutsch", "العربية"), for a menu; its words
// come from its PO file and CLDR (app/catalogue.h).

#include "app/catalogue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestavar {

struct Language {
    const char* tag;      // BCP 47: "de", "zh-Hant"
    const char* own_name; // in the language itself
    bool right_to_left;
};

// Every language, in the order of their tags.
std::span<const Language> languages();

// The language a BCP 47 tag (or a POSIX locale's name, "pt_BR.UTF-8") asks
// for: the same tag in any case, else the tag without its region or variant
// ("de-AT": de), the script Chinese of a region writes ("zh-TW": zh-Hant, "zh"
// and "zh-CN": zh-Hans); nullptr when none is near.
const Language* find_language(std::string_view tag);

// The words of `language`: its translations over the original words, with
// CLDR's months, numbers and hemisphere abbreviations.
Words words_in(const Language& language);

// Makes the language `tag` asks for the one in force: its words, and its
// months and decimal separator for everything that asks the system
// (sys::services()). False, changing nothing, for a tag find_language does
// not know; an empty tag goes back to the original words and the system's.
bool choose_language(std::string_view tag);

// Where the choice is remembered for the user (the platform's settings);
// nothing is remembered until a program hands this over.
struct LanguageMemory {
    std::string (*read)() = nullptr;
    void (*write)(const std::string& tag) = nullptr;
};
void set_language_memory(LanguageMemory memory);

// The pupil's own choice, from a menu: chosen as choose_language does, and
// remembered for the next start. False, changing nothing, for an unknown tag.
bool choose_and_remember_language(std::string_view tag);

// The language a start opens in: `asked` (the command line's, a link's) if
// it names one, else the one remembered, else none (the original words).
void choose_language_at_start(const std::optional<std::string>& asked);

} // namespace kestavar
