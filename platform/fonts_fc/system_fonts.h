#pragma once
// The fonts installed on the machine, found with fontconfig, for the text the
// embedded fonts cannot draw; FriBiDi orders it and HarfBuzz shapes it.
// main() installs them with forms::text::set_font_fallback().

#include "platform/forms/font_fallback.h"

#include <memory>

// Draws runs with fonts that fontconfig knows and that have their characters,
// preferring those for the language of the user's locale (so Han characters
// take the Japanese or the Chinese forms as the user reads them). Each file is
// read once, when a character first needs it.
std::unique_ptr<forms::text::FontFallback> make_system_font_fallback();
