#pragma once
// The browser's fonts and shaper for the text the embedded fonts cannot draw
// (web_fonts.js): main() installs them with forms::text::set_font_fallback().

#include "platform/forms/font_fallback.h"

#include <memory>

namespace web {

std::unique_ptr<forms::text::FontFallback> make_page_fonts();

} // namespace web
