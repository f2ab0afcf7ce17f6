#pragma once
// The pixel rules shared by region shapes and drawn shapes, so that a region and
// the shape drawn from the same box cover the same pixels.

namespace gfx::detail {

// Row d (0-based) of the ellipse inscribed in a w x h box at the origin covers
// [inset, w - inset). Returns -1 when that row has no pixel. Pixel (x, y) is
// inside when (2x+1-w)^2 h^2 + (2y+1-h)^2 w^2 <= w^2 h^2, evaluated exactly;
// w and h must be in 1..32767, so every product fits in 64 bits.
int ellipse_row_inset(int w, int h, int d);

// The pixels of one row whose centres lie within r of x = cx, when the row's
// centre line is dy away from the centre: [x0, x1) limited to [lo, hi).
// Returns false when none is. Safe for any input, NaN and infinities included.
bool disc_row_span(double cx, double dy, double r, int lo, int hi, int& x0, int& x1);

} // namespace gfx::detail
