#pragma once
// Windows' own fonts and shaper (Uniscribe) for the text the embedded fonts
// cannot draw: main() installs them with forms::text::set_font_fallback().

#include "platform/forms/font_fallback.h"

#include <memory>

namespace win32 {

std::unique_ptr<forms::text::FontFallback> make_system_fonts();

} // namespace win32
