#pragma once
// What the month strip writes under each thumbnail.

#include "platform/forms/forms.h"
#include "platform/system/services.h"

#include <string>

namespace kestavar {

// The full name of `month` (1 to 12) in the user's language; its number
// ("1" to "12") when neither the embedded fonts nor the system's can show
// every character of the name, since a row of empty boxes tells a pupil nothing.
std::string month_caption(sys::Services& system, int month, const forms::Font& font);

} // namespace kestavar
