#pragma once
// How a month name is shown, on every backend alike.
//
// Each backend asks its own system for the locale's standalone (nominative)
// full name of a Gregorian month, whatever calendar the language keeps:
// glibc's ALTMON on Linux (glibc names the Gregorian months in every locale),
// the CAL_GREGORIAN calendar's CAL_SMONTHNAME on Windows, Intl.DateTimeFormat
// with the 'gregory' calendar in the browser. Those sources differ in case
// ("январь" from one, "Январь" from another), so the name passes through this
// one rule before it reaches the window: the first letter is made upper case
// and the rest is left as the locale wrote it. The same locale then shows the same
// twelve strings everywhere. Where the system has no name, the English one is
// shown, on every backend alike.

#include <string>
#include <string_view>

namespace month_names {

// The English name of month 1..12 ("January"); empty for any other number.
inline const char* english(int month) {
    static constexpr const char* kNames[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

// The name shown for month 1..12, from the name its system gives (`raw`,
// UTF-8): that name by display_name, or the English name where the system
// gives none (or only white space).
std::string shown(int month, std::string_view raw);

// `raw` is UTF-8 text; surrounding white space is dropped and the first
// letter capitalised. Scripts without case (and malformed UTF-8) pass through
// unchanged, so the rule never loses text.
std::string display_name(std::string_view raw);

// The upper-case form of one code point, for the alphabets whose month names
// start with a cased letter (Latin, Greek, Cyrillic, Armenian); any other code
// point is returned as it is.
char32_t to_upper(char32_t c);

} // namespace month_names
