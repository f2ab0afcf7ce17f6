#pragma once
// Label text: the fonts the program hands over, measured and painted with
// anti-aliasing. Text is painted into the framebuffer at composite time, never
// into a panel's bitmap.

#include "platform/forms/style.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms::text {

// A font the program carries, under the name its labels ask for it by.
struct EmbeddedFont {
    std::string name;                   // as in Font::Name, letter case aside
    std::span<const std::uint8_t> data; // a TrueType file, alive as long as the program
    // Bold already: a bold label is not thickened further, and characters the
    // font lacks come from the system's bold fonts.
    bool heavy = false;
};

// Hands the toolkit the program's fonts, before any text is measured or
// drawn; whoever makes the host does it, as with the fallback
// (font_fallback.h). A label is drawn in the font its Font::Name names, or in
// the first for any other name; with none, labels show no text. Handing over
// the same list again changes nothing.
void set_fonts(std::vector<EmbeddedFont> fonts);

struct Size {
    int width = 0, height = 0;
};

// The size a label with this font takes for `utf8`: one line per hard line
// break, or wrapped at word boundaries within `wrap_width_px` when it is > 0.
Size measure(const Font& font, std::string_view utf8, int wrap_width_px = 0);

// Paints `utf8` inside `box` (form pixels) aligned as asked, clipped to `clip`.
void draw(gfx::Bitmap& target, const gfx::IntRect& clip, const gfx::IntRect& box,
          const Font& font, std::string_view utf8, COLORREF colour, Alignment alignment,
          bool word_wrap);

} // namespace forms::text
