// Ellipses, rounded rectangles and discs as regions, built row by row.

#include "platform/gfx/band_writer.h"
#include "platform/gfx/region.h"
#include "platform/gfx/shape_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gfx {

namespace detail {

int ellipse_row_inset(int w, int h, int d) {
    const std::int64_t ww = w, hh = h;
    const std::int64_t dy = 2 * std::int64_t(d) + 1 - hh;
    const std::int64_t room = ww * ww * (hh * hh - dy * dy); // >= 0 for rows of the box
    const std::int64_t h2 = hh * hh;
    // Largest k with k^2 h^2 <= room; the square root only seeds the exact search.
    std::int64_t k = std::int64_t(std::sqrt(double(room)) / double(h));
    while (k > 0 && k * k * h2 > room)
        --k;
    while ((k + 1) * (k + 1) * h2 <= room)
        ++k;
    // 2x + 1 - w takes only values of the parity of w + 1.
    if (((k ^ (ww + 1)) & 1) != 0) --k;
    if (k < 0) return -1;
    return int((ww - 1 - k) / 2);
}

bool disc_row_span(double cx, double dy, double r, int lo, int hi, int& x0, int& x1) {
    if (!(r >= 0) || !std::isfinite(cx) || !std::isfinite(dy) || lo >= hi) return false;
    const double r2 = r * r;
    const double dy2 = dy * dy;
    if (!(dy2 <= r2)) return false;
    auto inside = [&](long long x) {
        const double dx = double(x) + 0.5 - cx;
        return dx * dx + dy2 <= r2;
    };
    const double half = std::sqrt(r2 - dy2);
    const double a = std::clamp(std::ceil(cx - 0.5 - half), lo - 1.0, hi + 1.0);
    const double b = std::clamp(std::floor(cx - 0.5 + half) + 1.0, lo - 1.0, hi + 1.0);
    long long first = (long long)a, last = (long long)b;
    // The square root can be a hair off; settle each edge on the rule itself.
    for (int i = 0; i < 2 && first > lo && inside(first - 1); ++i)
        --first;
    for (int i = 0; i < 2 && first < last && !inside(first); ++i)
        ++first;
    for (int i = 0; i < 2 && last < hi && inside(last); ++i)
        ++last;
    for (int i = 0; i < 2 && last > first && !inside(last - 1); ++i)
        --last;
    first = std::max<long long>(first, lo);
    last = std::min<long long>(last, hi);
    if (first >= last) return false;
    x0 = int(first);
    x1 = int(last);
    return true;
}

} // namespace detail

namespace {

struct OrderedBox {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Orders the corners and clamps them into the coordinate range.
OrderedBox ordered_box(int l, int t, int r, int b) {
    auto clamp = [](int v) { return std::clamp(v, -Region::kCoordLimit, Region::kCoordLimit); };
    return {clamp(std::min(l, r)), clamp(std::min(t, b)), clamp(std::max(l, r)),
            clamp(std::max(t, b))};
}

} // namespace

Region Region::ellipse(int left, int top, int right, int bottom) {
    if (!fits_shape_box(left, top, right, bottom)) return {};
    const OrderedBox box = ordered_box(left, top, right, bottom);
    const int w = box.width(), h = box.height();
    if (w <= 0 || h <= 0) return {};
    Region out;
    detail::BandWriter writer(out.m_data);
    for (int d = 0; d < h; ++d) {
        // Rows mirror about the middle, so the lower half reuses the upper's insets.
        const int inset = detail::ellipse_row_inset(w, h, std::min(d, h - 1 - d));
        if (inset < 0) continue;
        writer.begin_band(box.top + d, box.top + d + 1, 1);
        writer.add_span(box.left + inset, box.right - inset);
        writer.end_band();
    }
    writer.finish();
    return out;
}

// The box with each corner replaced by a quarter of a w x h ellipse: the union of
// the four corner ellipses and the cross of straight parts between them.
Region Region::round_rect(int left, int top, int right, int bottom, int ellipse_w, int ellipse_h) {
    if (!fits_shape_box(left, top, right, bottom)) return {};
    const OrderedBox box = ordered_box(left, top, right, bottom);
    const int w = box.width(), h = box.height();
    if (w <= 0 || h <= 0) return {};
    const int ew = int(std::min<long long>(std::llabs((long long)ellipse_w), w));
    const int eh = int(std::min<long long>(std::llabs((long long)ellipse_h), h));
    if (ew == 0 || eh == 0) return rect(box.left, box.top, box.right, box.bottom);
    Region out;
    detail::BandWriter writer(out.m_data);
    for (int y = box.top; y < box.bottom; ++y) {
        // Row index into the nearer of the top and bottom corner ellipses.
        const int d = std::min(y - box.top, box.bottom - 1 - y);
        int inset = 0;
        if (d < eh / 2) {
            inset = detail::ellipse_row_inset(ew, eh, d);
            if (inset < 0)
                inset = ew / 2; // the corner ellipses miss this row; the vertical bar remains
        }
        writer.begin_band(y, y + 1, 1);
        writer.add_span(box.left + inset, box.right - inset);
        writer.end_band();
    }
    writer.finish();
    return out;
}

Region Region::disc(double cx, double cy, double radius) {
    if (!(radius >= 0) || radius > kMaxShapeSize || !std::isfinite(cx) || !std::isfinite(cy))
        return {};
    const double top =
        std::clamp(std::floor(cy - radius - 0.5), double(-kCoordLimit), double(kCoordLimit));
    const double bottom =
        std::clamp(std::ceil(cy + radius + 0.5), double(-kCoordLimit), double(kCoordLimit));
    Region out;
    detail::BandWriter writer(out.m_data);
    for (int y = int(top); y < int(bottom); ++y) {
        int x0 = 0, x1 = 0;
        if (!detail::disc_row_span(cx, y + 0.5 - cy, radius, -kCoordLimit, kCoordLimit, x0, x1))
            continue;
        writer.begin_band(y, y + 1, 1);
        writer.add_span(x0, x1);
        writer.end_band();
    }
    writer.finish();
    return out;
}

} // namespace gfx
