#pragma once
// How a month name is shown, on every backend alike.
//
// Each backend asks its own system for the locale's standalone (nominative)
// full month name: glibc's ALTMON on Linux, LOCALE_SMONTHNAME on Windows,
// Intl.DateTimeFormat in the browser. Those sources differ in case ("январь"
// from one, "Январь" from another), so the name passes through this one rule
// before it reaches the window: the first letter is made upper case and the
// rest is left as the locale wrote it. The same locale then shows the same
// twelve strings everywhere.

#include <string>
#include <string_view>

namespace month_names {

// `raw` is UTF-8 text; surrounding white space is dropped and the first
// letter capitalised. Scripts without case (and malformed UTF-8) pass through
// unchanged, so the rule never loses text.
std::string display_name(std::string_view raw);

// The upper-case form of one code point, for the alphabets whose month names
// start with a cased letter (Latin, Greek, Cyrillic, Armenian); any other code
// point is returned as it is.
char32_t to_upper(char32_t c);

} // namespace month_names
