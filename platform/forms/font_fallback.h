#pragma once
// Fonts of the system for the characters the embedded fonts lack (Japanese,
// Chinese, Arabic, ... month names). The text layer asks, one code point at a
// time, for a font that has it; the platform answers (fontconfig on Linux,
// platform/fonts_fc). With nothing installed, only the embedded fonts draw.

#include "platform/forms/forms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::text {

// One face of a TrueType or OpenType file (or collection) that the system has.
struct SystemFont {
    std::shared_ptr<const std::vector<std::uint8_t>> data; // the whole file
    int index = 0;                                         // the face within a collection
    std::string key; // names the face uniquely, so that it is loaded once
};

class FontFallback {
  public:
    virtual ~FontFallback() = default;
    // A font that has a glyph for `cp`, the bold face when `bold`; none when
    // the system has no such font.
    virtual std::optional<SystemFont> font_for(char32_t cp, bool bold) = 0;
};

// Installs `fallback` (not owned; nullptr: the embedded fonts only). Glyphs
// and layouts made with the previous one are dropped.
void set_font_fallback(FontFallback* fallback);
FontFallback* font_fallback();
// Counts the installs, so the text layer knows when its glyphs are stale.
std::uint64_t font_fallback_generation();

// Whether every character of `utf8` that has something to show has a glyph in
// `font`'s embedded face or in a font of the system.
bool can_show(const Font& font, std::string_view utf8);

} // namespace forms::text
