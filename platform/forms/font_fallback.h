#pragma once
// Text the program's fonts (text.h) cannot draw (Japanese, Arabic, Devanagari, Thai, ...
// month names) is drawn by the platform with the fonts and the shaper of the
// machine, a run at a time: fontconfig with HarfBuzz and FriBiDi on Linux
// (platform/fonts_fc), the canvas in a browser, Uniscribe on Windows. The
// platform hands back the run as coverage, which the text layer composes in
// the label's colour like the glyphs of the program's fonts. With no
// platform installed, only the program's fonts draw.

#include "platform/forms/style.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace forms::text {

// How a run is to be drawn: as big as the label's font, and in the direction
// of the paragraph it stands in.
struct RunStyle {
    int pixel_size = 1; // the em, as the embedded fonts are sized
    bool bold = false;
    bool right_to_left = false;
};

// A run drawn by the platform: its coverage, placed from the pen on the
// baseline where the run starts.
struct RunImage {
    int left = 0, top = 0; // the mask's top-left from the pen; top < 0 is above the baseline
    int width = 0, height = 0;
    float advance = 0; // where the pen goes on after the run, in pixels
    std::vector<std::uint8_t> coverage; // width * height, row-major, 0..255
};

class FontFallback {
  public:
    virtual ~FontFallback() = default;
    // Whether a font of the machine draws `cp` (a character no font has would
    // be drawn as a box, or not at all).
    virtual bool has_glyph(char32_t cp) = 0;
    // `run`, one line of text in the order it is written, shaped and put in
    // the order it is read with the machine's fonts. Characters that no font
    // has are left out. Empty coverage when nothing is drawn.
    virtual RunImage draw_run(std::u32string_view run, const RunStyle& style) = 0;
};

// Installs `fallback` (not owned; nullptr: the program's fonts only). Runs and
// layouts made with the previous one are dropped.
void set_font_fallback(FontFallback* fallback);
FontFallback* font_fallback();
// Counts the installs, so the text layer knows when its runs are stale.
std::uint64_t font_fallback_generation();

// Whether every character of `utf8` that has something to show is drawn by
// the program's font that `font` names or by a font of the machine.
bool can_show(const Font& font, std::string_view utf8);

// Whether `cp` belongs to a right-to-left script (Hebrew, Arabic, Syriac, ...):
// a paragraph with one is drawn by the platform, which orders it.
bool is_right_to_left(char32_t cp);

} // namespace forms::text
