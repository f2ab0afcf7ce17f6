#pragma once
// Right-to-left text for a layer that draws one glyph per code point: Arabic
// letters take the contextual form (isolated, initial, medial, final) that
// joins them to their neighbours, and right-to-left runs are put in the order
// they are seen, so that an Arabic or Hebrew month name reads as it should.

#include <span>
#include <vector>

namespace forms::text {

// Whether `cp` belongs to a right-to-left script (Hebrew, Arabic, Syriac, ...).
bool is_right_to_left(char32_t cp);

// One line of text (no line breaks) in logical order, as it is to be drawn
// from left to right: Arabic letters in their joined forms (lam with alef as
// one ligature), right-to-left runs reversed, numbers and left-to-right words
// within them kept readable. Text without right-to-left characters comes back
// unchanged.
std::vector<char32_t> visual_line(std::span<const char32_t> logical);

} // namespace forms::text
