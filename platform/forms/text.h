#pragma once
// Label text: embedded fonts, measured and painted with anti-aliasing. Text is
// painted into the framebuffer at composite time, never into a panel's bitmap.

#include "platform/forms/forms.h"

#include <string_view>

namespace forms::text {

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
