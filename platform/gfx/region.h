#pragma once
// A set of pixels kept as sorted bands of sorted, non-touching spans, the way
// pixman keeps its regions: every combination is one merge over two band lists.

#include "bitmap.h"
#include "uncleared.h"

#include <cstddef>
#include <vector>

namespace gfx {

namespace detail {
// A region's words grow without zeroing words that are about to be written.
using IntStore = UnclearedVector<int>;
} // namespace detail

class Region {
  public:
    struct Span {
        int left, right; // right is outside
        bool operator==(const Span&) const = default;
    };

    Region() = default;
    static Region rect(int left, int top, int right, int bottom);    // corners used ordered
    static Region ellipse(int left, int top, int right, int bottom); // inscribed in the box
    static Region round_rect(int left, int top, int right, int bottom, int ellipse_w,
                             int ellipse_h);
    // Pixels whose centres lie within `radius` of (cx, cy): the disc a circle outlines.
    static Region disc(double cx, double cy, double radius);

    bool empty() const { return m_data.empty(); }
    IntRect bounds() const;
    bool contains(int x, int y) const;
    long long area() const;

    Region united(const Region& other) const;
    Region intersected(const Region& other) const;
    // The pixels also within `r` (none when `r` is empty), in one pass over the
    // bands within its rows: a window region clipped to a small area costs
    // that area, not the whole shape.
    Region intersected(const IntRect& r) const;
    Region subtracted(const Region& other) const;
    // The pixels not within `r`: bands above and below it are copied as they are.
    Region subtracted(const IntRect& r) const;
    Region translated(int dx, int dy) const;
    void translate_by(int dx, int dy);

    // True when the region is a single rectangle (or empty).
    bool is_rect() const;

    bool operator==(const Region&) const = default;

    // Shapes whose box is larger than this either way are refused (empty region,
    // and the handle calls fail): a fuzzed box must not cost a gigabyte.
    static constexpr int kMaxShapeSize = 32767;
    // Every coordinate is clamped into +-kCoordLimit, so sums of two never overflow.
    static constexpr int kCoordLimit = 1 << 27;

    // True when the ordered box is small enough for ellipse and round-rect shapes.
    static bool fits_shape_box(int left, int top, int right, int bottom);

    // Calls f(top, bottom, left, right) for every span, band by band, top to
    // bottom and left to right.
    template <class F> void for_each_span(F&& f) const {
        const int* p = m_data.data();
        const int* end = p + m_data.size();
        while (p != end) {
            const int count = p[2];
            for (int i = 0; i < count; ++i)
                f(p[0], p[1], p[3 + 2 * i], p[4 + 2 * i]);
            p += 3 + 2 * count;
        }
    }
    int band_count() const;
    Region xored(const Region& other) const;

  private:
    // All bands in one flat array, so a combination costs one allocation:
    // per band top, bottom, span count, then left and right of each span.
    // Bands are sorted, non-empty and never two equal ones touching, which
    // makes equal pixel sets compare equal.
    detail::IntStore m_data;

    friend class RegionBuilder;
    friend struct RegionAccess;
};

// Builds a region row by row from spans given in increasing y; adjacent equal
// rows are coalesced into one band.
class RegionBuilder {
  public:
    void add_row(int y, std::vector<Region::Span> spans); // spans sorted, non-overlapping
    Region take();

  private:
    Region m_region;
    int m_last_y = 0;
    bool m_open = false;
    std::size_t m_last_band = 0; // offset of the last band in m_region's data
};

} // namespace gfx
