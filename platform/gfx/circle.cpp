// Circles drawn straight into a bitmap, row by row, clipped as they go.

#include "platform/gfx/gdi.h"
#include "platform/gfx/shape_rules.h"

#include <algorithm>
#include <cmath>

namespace gfx {

void draw_circle(Bitmap& target, double cx, double cy, double radius, const CircleStyle& style) {
    if (target.empty() || !(radius >= 0) || !std::isfinite(cx) || !std::isfinite(cy)) return;
    const int width = std::max(style.width, 1);
    const double inner = radius - width;
    const int w = target.width();
    const double h = target.height();
    // A ring whose inside reaches past every pixel of the bitmap draws no outline
    // here; rings drawn one after another outward (a corner wipe) hit this often.
    const double far_x = std::max(std::abs(cx - 0.5), std::abs(w - 0.5 - cx));
    const double far_y = std::max(std::abs(cy - 0.5), std::abs(h - 0.5 - cy));
    if (inner > std::hypot(far_x, far_y) + 1) {
        if (style.filled) target.fill(style.fill);
        return;
    }
    // Only the rows of the bitmap are visited, however large the radius.
    const int y0 = int(std::clamp(std::floor(cy - radius - 1), 0.0, h));
    const int y1 = int(std::clamp(std::ceil(cy + radius + 1), 0.0, h));
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        int o0 = 0, o1 = 0;
        if (!detail::disc_row_span(cx, dy, radius, 0, w, o0, o1)) continue;
        COLORREF* row = target.row(y);
        int i0 = 0, i1 = 0;
        if (!(inner >= 0) || !detail::disc_row_span(cx, dy, inner, 0, w, i0, i1)) {
            std::fill(row + o0, row + o1, style.outline);
            continue;
        }
        // The inner disc lies within the outer one; hold that even at the limits of precision.
        i0 = std::clamp(i0, o0, o1);
        i1 = std::clamp(i1, i0, o1);
        std::fill(row + o0, row + i0, style.outline);
        std::fill(row + i1, row + o1, style.outline);
        if (style.filled) std::fill(row + i0, row + i1, style.fill);
    }
}

} // namespace gfx
