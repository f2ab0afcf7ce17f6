#pragma once
// What the month strip writes under each thumbnail, and the decimal
// separator of the numbers the window shows.

#include "platform/forms/forms.h"
#include "platform/system/services.h"

#include <string>

namespace kestavar {

// What the strip writes for `month` (1 to 12), whose name in the user's
// language is `name`: that name, or the month's number ("1" to "12") when
// neither the embedded fonts nor the system's can show every character of it,
// since a row of empty boxes tells a pupil nothing.
std::string month_caption(const std::string& name, int month, const forms::Font& font);

// The locale's decimal separator when a font can show it in `font` (the
// embedded ones or the machine's); else the full stop, so that 51.75 never
// reads as 5175. The numbers' digits are always the ASCII ones.
std::string decimal_separator(sys::Services& system, const forms::Font& font);

} // namespace kestavar
