// Region storage, queries and the band merge behind every combination.

#include "platform/gfx/region.h"

#include "platform/gfx/band_writer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace gfx {

using detail::BandWriter;

namespace {

// Combines, clips, moves and queries pixel regions held as one flat array of bands. The operations
// on two regions settle empty operands first and then run merge, which walks both band lists down
// y and leaves the stretches covered by both to the operation's pair or to merge_spans. Output
// goes through a BandWriter in increasing y and x, so that equal pixel sets end up as equal words.
// The rectangle overloads need no second band list and copy untouched bands as they are.
// RegionBuilder appends rows to a region of its own, remembering the last band's offset between
// calls until take hands the region over.
int clamp_coord(long long v) {
    return int(std::clamp<long long>(v, -Region::kCoordLimit, Region::kCoordLimit));
}

// A band is three words (top, bottom, span count) and two per span, so one with 2 spans is 7 words
// long. `p` must be the start of a band, not the end of the array, because p[2] is read.
const int* next_band(const int* p) {
    return p + 3 + 2 * p[2];
}

// --- span merges within one band ----------------------------------------------
// Each operation says which parts of the plane it keeps; the bands present in
// only one operand are kept whole or dropped by the flags.

struct UnionOp {
    static constexpr bool keep_a_only = true;
    static constexpr bool keep_b_only = true;
    static bool inside(bool a, bool b) { return a || b; }
    // Shortcut for one span on each side. The span further left is written first, since spans must
    // reach the writer in increasing x.
    static void pair(int a0, int a1, int b0, int b1, BandWriter& w) {
        if (a1 < b0) {
            w.add_span(a0, a1);
            w.add_span(b0, b1);
        } else if (b1 < a0) {
            w.add_span(b0, b1);
            w.add_span(a0, a1);
        } else {
            // Touching spans join as well: [0, 4) and [4, 9) give [0, 9). Left as two, the same
            // pixels would have two stored forms and operator== would fail on them.
            w.add_span(std::min(a0, b0), std::max(a1, b1));
        }
    }
};

struct IntersectOp {
    static constexpr bool keep_a_only = false;
    static constexpr bool keep_b_only = false;
    static bool inside(bool a, bool b) { return a && b; }
    static void pair(int a0, int a1, int b0, int b1, BandWriter& w) {
        // For disjoint spans the left comes out at or beyond the right, as (7, 5) for [0, 5) and
        // [7, 9); this counts on add_span ignoring such a span.
        w.add_span(std::max(a0, b0), std::min(a1, b1));
    }
};

struct SubtractOp {
    static constexpr bool keep_a_only = true;
    static constexpr bool keep_b_only = false;
    static bool inside(bool a, bool b) { return a && !b; }
    static void pair(int a0, int a1, int b0, int b1, BandWriter& w) {
        // Disjoint spans must leave before the general case: for a = [5, 9) and b = [0, 2), the
        // second call below would write [2, 9), pixels that a never had.
        if (b1 <= a0 || a1 <= b0) {
            w.add_span(a0, a1);
            return;
        }
        // What is left on either side of b: [0, 10) less [3, 6) gives [0, 3) and [6, 10). Where b
        // covers an end of a, that piece is empty or inverted and has to be ignored by add_span.
        w.add_span(a0, b0);
        w.add_span(b1, a1);
    }
};

struct XorOp {
    static constexpr bool keep_a_only = true;
    static constexpr bool keep_b_only = true;
    static bool inside(bool a, bool b) { return a != b; }
    static void pair(int a0, int a1, int b0, int b1, BandWriter& w) {
        // Spans that only touch take this way too, so that [0, 4) and [4, 9) become one span [0,
        // 9) instead of two that touch.
        if (a1 <= b0 || b1 <= a0) {
            UnionOp::pair(a0, a1, b0, b1, w);
            return;
        }
        // Overlapping spans differ between their two lefts and between their two rights: [0, 6)
        // and [4, 9) give [0, 4) and [6, 9). Equal edges make an empty piece.
        w.add_span(std::min(a0, b0), std::max(a0, b0));
        w.add_span(std::min(a1, b1), std::max(a1, b1));
    }
};

// A sweep over the edges of both span lists, emitting a span wherever the
// operation's inside-ness turns on and off. Edges at the same x are taken
// together, so touching inputs never leave a zero-width gap.
template <class Op> void merge_spans(const int* sa, int na, const int* sb, int nb, BandWriter& w) {
    int i = 0, j = 0;
    bool in_a = false, in_b = false, on = false;
    int start = 0;
    for (;;) {
        // The next edge of each list: the left of span i while outside it, its right while inside.
        // INT_MAX marks a list that has run out and cannot be mistaken for an edge, as coordinates
        // stay within kCoordLimit.
        const int xa = i < na ? sa[2 * i + int(in_a)] : INT_MAX;
        const int xb = j < nb ? sb[2 * j + int(in_b)] : INT_MAX;
        const int x = std::min(xa, xb);
        if (x == INT_MAX) break;
        if (xa == x) {
            if (in_a) ++i;
            in_a = !in_a;
        }
        if (xb == x) {
            if (in_b) ++j;
            in_b = !in_b;
        }
        const bool now = Op::inside(in_a, in_b);
        // Only a change of state writes or opens a span. For the union of [0, 4) and [4, 9), both
        // lists flip at x = 4, the state stays on, and one span [0, 9) results.
        if (now != on) {
            if (now)
                start = x;
            else
                w.add_span(start, x);
            on = now;
        }
    }
}

// One pass down both band lists: a stretch of y covered by one operand only
// keeps or drops that operand's spans; a stretch covered by both merges them.
template <class Op> detail::IntStore merge(const detail::IntStore& a, const detail::IntStore& b) {
    detail::IntStore out;
    BandWriter w(out, a.size() + b.size() + 16);
    const int* pa = a.data();
    const int* ea = pa + a.size();
    const int* pb = b.data();
    const int* eb = pb + b.size();
    // Everything above `y` has been dealt with. A band used up only in part stays current, and its
    // remaining rows start at max(top, y), so the inputs are never changed.
    int y = INT_MIN;
    while (pa != ea && pb != eb) {
        const int top_a = std::max(pa[0], y);
        const int top_b = std::max(pb[0], y);
        if (top_a < top_b) {
            // The stretch ends where this band ends or the other operand begins, whichever is
            // first. With a at rows 0 to 10 and b at 4 to 6, this gives rows 0 to 4, the shared
            // branch 4 to 6, and the loop after the main one 6 to 10.
            const int bottom = std::min(pa[1], top_b);
            if constexpr (Op::keep_a_only) w.add_band(top_a, bottom, pa + 3, pa[2]);
            y = bottom;
            if (bottom == pa[1]) pa = next_band(pa);
        } else if (top_b < top_a) {
            const int bottom = std::min(pb[1], top_a);
            if constexpr (Op::keep_b_only) w.add_band(top_b, bottom, pb + 3, pb[2]);
            y = bottom;
            if (bottom == pb[1]) pb = next_band(pb);
        } else {
            const int bottom = std::min(pa[1], pb[1]);
            const int na = pa[2], nb = pb[2];
            // na + nb is enough for every operation here: each output span needs two edges, and
            // the inputs have 2 * (na + nb) between them.
            w.begin_band(top_a, bottom, na + nb);
            // Most bands of the shapes drawn hold one span each.
            if (na == 1 && nb == 1)
                Op::pair(pa[3], pa[4], pb[3], pb[4], w);
            else
                merge_spans<Op>(pa + 3, na, pb + 3, nb, w);
            w.end_band();
            y = bottom;
            if (bottom == pa[1]) pa = next_band(pa);
            if (bottom == pb[1]) pb = next_band(pb);
        }
    }
    // At most one list still has bands. The first of them may have been used in part, hence the
    // max with y; for the later ones it changes nothing.
    if constexpr (Op::keep_a_only) {
        for (; pa != ea; pa = next_band(pa))
            w.add_band(std::max(pa[0], y), pa[1], pa + 3, pa[2]);
    }
    if constexpr (Op::keep_b_only) {
        for (; pb != eb; pb = next_band(pb))
            w.add_band(std::max(pb[0], y), pb[1], pb + 3, pb[2]);
    }
    w.finish();
    return out;
}

} // namespace

// Hands out a region's words by reference. Code that writes through it must itself keep the bands
// sorted, non-empty and coalesced.
struct RegionAccess {
    static detail::IntStore& data(Region& r) { return r.m_data; }
    static const detail::IntStore& data(const Region& r) { return r.m_data; }
};

// The corners may come in either order. They are widened before subtracting, since the distance
// between two ints may not fit in an int.
bool Region::fits_shape_box(int left, int top, int right, int bottom) {
    const long long w = std::llabs((long long)right - left);
    const long long h = std::llabs((long long)bottom - top);
    return w <= kMaxShapeSize && h <= kMaxShapeSize;
}

Region Region::rect(int left, int top, int right, int bottom) {
    // Clamping comes before the emptiness test, so a rectangle wholly beyond the limit collapses
    // to zero width or height and gives the empty region, which is stored as no words at all.
    int l = clamp_coord(std::min(left, right)), r = clamp_coord(std::max(left, right));
    int t = clamp_coord(std::min(top, bottom)), b = clamp_coord(std::max(top, bottom));
    Region out;
    if (l < r && t < b) out.m_data = {t, b, 1, l, r};
    return out;
}

int Region::band_count() const {
    int n = 0;
    for (const int* p = m_data.data(); p != m_data.data() + m_data.size(); p = next_band(p))
        ++n;
    return n;
}

IntRect Region::bounds() const {
    if (m_data.empty()) return {};
    // Bands are sorted, so the first gives the top and the last the bottom. Left and right need a
    // look at every band, but only at its first left and last right.
    IntRect r{INT_MAX, m_data[0], INT_MIN, 0};
    const int* p = m_data.data();
    const int* end = p + m_data.size();
    for (; p != end; p = next_band(p)) {
        r.left = std::min(r.left, p[3]);
        r.right = std::max(r.right, p[3 + 2 * p[2] - 1]);
        r.bottom = p[1];
    }
    return r;
}

bool Region::contains(int x, int y) const {
    const int* p = m_data.data();
    const int* end = p + m_data.size();
    for (; p != end; p = next_band(p)) {
        // Bands run downward, so a row above this band lies in a gap or above the region, and no
        // later band can hold it. The span loop stops early in the same way.
        if (y < p[0]) return false;
        if (y >= p[1]) continue;
        for (int i = 0; i < p[2]; ++i) {
            if (x < p[3 + 2 * i]) return false;
            if (x < p[4 + 2 * i]) return true;
        }
        return false;
    }
    return false;
}

long long Region::area() const {
    long long total = 0;
    for_each_span([&](int top, int bottom, int left, int right) {
        // The product is taken in 64 bits: sides reach 2^28, so a single span can cover 2^56
        // pixels.
        total += (long long)(bottom - top) * (right - left);
    });
    return total;
}

bool Region::is_rect() const {
    // One band with one span is 3 + 2 = 5 words. The test is enough because equal touching bands
    // are always joined, so a rectangle is never stored as two bands.
    return m_data.empty() || (m_data.size() == 5);
}

Region Region::united(const Region& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    Region out;
    out.m_data = merge<UnionOp>(m_data, other.m_data);
    return out;
}

Region Region::intersected(const Region& other) const {
    Region out;
    if (!empty() && !other.empty()) out.m_data = merge<IntersectOp>(m_data, other.m_data);
    return out;
}

Region Region::intersected(const IntRect& r) const {
    Region out;
    if (empty() || r.empty()) return out;
    // The region's own coordinates lie within the limit, so the rectangle's
    // need no clamping to cut the same pixels as Region::rect's.
    BandWriter w(out.m_data, m_data.size());
    const int* p = m_data.data();
    const int* end = p + m_data.size();
    // Looking at the first left and the last right is enough, as the spans between them are
    // sorted; band[2 + 2 * count] is the last right, index 4 for a single span.
    auto within = [&](const int* band) {
        return band[0] >= r.top && band[1] <= r.bottom && band[3] >= r.left &&
               band[2 + 2 * band[2]] <= r.right;
    };
    for (; p != end && p[1] <= r.top; p = next_band(p)) {
    }
    while (p != end && p[0] < r.bottom) {
        // Bands wholly within the rectangle are copied as they are.
        if (within(p)) {
            const int* from = p;
            const int* last = p;
            // Extends the run as far as bands fit, keeping the start of its last band, because
            // add_bands takes that as well as the two ends of the run.
            for (p = next_band(p); p != end && within(p); p = next_band(p))
                last = p;
            w.add_bands(from, p, last);
            continue;
        }
        const int* spans = p + 3;
        const int count = p[2];
        // Clipping can leave this band without spans or make it equal to the one above: spans [0,
        // 10) and [0, 20) cut at column 8 both become [0, 8). It therefore goes through the writer
        // instead of being copied.
        w.begin_band(std::max(p[0], r.top), std::min(p[1], r.bottom), count);
        for (int i = 0; i < count; ++i) {
            const int left = spans[2 * i], right = spans[2 * i + 1];
            if (right <= r.left) continue;
            if (left >= r.right) break;
            w.add_span(std::max(left, r.left), std::min(right, r.right));
        }
        w.end_band();
        p = next_band(p);
    }
    w.finish();
    return out;
}

Region Region::subtracted(const Region& other) const {
    // Also covers an empty region, which is returned as it is.
    if (empty() || other.empty()) return *this;
    Region out;
    out.m_data = merge<SubtractOp>(m_data, other.m_data);
    return out;
}

Region Region::subtracted(const IntRect& r) const {
    if (empty() || r.empty()) return *this;
    const int* begin = m_data.data();
    const int* end = begin + m_data.size();
    // The bands wholly above the rectangle's rows and wholly below them stay
    // as they are, copied word for word.
    const int* across = begin;
    // Start of the last band above the rectangle, kept so that the writer can be told where the
    // copied part's last band begins.
    const int* last_above = nullptr;
    for (; across != end && across[1] <= r.top; across = next_band(across))
        last_above = across;
    const int* below = across;
    for (; below != end && below[0] < r.bottom; below = next_band(below)) {
    }
    // No band shares a row with the rectangle, which lies above, below or in a gap between bands.
    if (across == below) return *this;
    Region out;
    out.m_data.assign(begin, across);
    {
        BandWriter w(out.m_data, 3 * std::size_t(below - across) + 16,
                     last_above ? std::size_t(last_above - begin) : 0);
        for (const int* p = across; p != below; p = next_band(p)) {
            const int top = p[0], bottom = p[1], count = p[2];
            const int* spans = p + 3;
            // The rows above and below the rectangle keep every span; those
            // across it lose what lies within its columns.
            if (top < r.top) w.add_band(top, r.top, spans, count);
            // One span more than before is the most that can result, since the rectangle can split
            // only one span in two. Taking columns 2 to 5 from [0, 10) leaves [0, 2) and [5, 10).
            w.begin_band(std::max(top, r.top), std::min(bottom, r.bottom), count + 1);
            for (int i = 0; i < count; ++i) {
                const int left = spans[2 * i], right = spans[2 * i + 1];
                if (right <= r.left || left >= r.right) {
                    w.add_span(left, right);
                    continue;
                }
                w.add_span(left, r.left);
                w.add_span(r.right, right);
            }
            w.end_band();
            if (bottom > r.bottom) w.add_band(r.bottom, bottom, spans, count);
        }
        // The first band below may equal the last one written and touch it.
        if (below != end) w.add_band(below[0], below[1], below + 3, below[2]);
    }
    // The remaining bands need no comparison: joining the first one below changes at most its top,
    // so its spans still differ from the next band's, or a gap still parts them, as before.
    if (below != end) out.m_data.insert(out.m_data.end(), next_band(below), end);
    return out;
}

Region Region::xored(const Region& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    Region out;
    out.m_data = merge<XorOp>(m_data, other.m_data);
    return out;
}

Region Region::translated(int dx, int dy) const {
    Region out = *this;
    out.translate_by(dx, dy);
    return out;
}

void Region::translate_by(int dx, int dy) {
    if (m_data.empty() || (dx == 0 && dy == 0)) return;
    const IntRect b = bounds();
    const long long lim = kCoordLimit;
    // The bounds hold the extreme coordinates, so these four tests cover every word. They are done
    // in 64 bits because dx and dy may be any int.
    const bool fits = (long long)b.left + dx >= -lim && (long long)b.right + dx <= lim &&
                      (long long)b.top + dy >= -lim && (long long)b.bottom + dy <= lim;
    if (fits) {
        // A shift by the same amount keeps order, gaps and differences between bands, so the words
        // can be changed in place without a writer.
        for (int* p = m_data.data(); p != m_data.data() + m_data.size(); p += 3 + 2 * p[2]) {
            p[0] += dy;
            p[1] += dy;
            for (int i = 0; i < 2 * p[2]; ++i)
                p[3 + i] += dx;
        }
        return;
    }
    // Part of the region leaves the coordinate range: clamp, which can squash
    // spans and bands to nothing or make neighbours equal, so rebuild.
    detail::IntStore out;
    // Writes to a separate store because the old words are still being read. Near the limit, a
    // span from kCoordLimit - 5 to kCoordLimit - 1 moved by 10 has both edges clamped to
    // kCoordLimit and vanishes.
    BandWriter w(out);
    for (const int* p = m_data.data(); p != m_data.data() + m_data.size(); p = next_band(p)) {
        w.begin_band(clamp_coord((long long)p[0] + dy), clamp_coord((long long)p[1] + dy), p[2]);
        for (int i = 0; i < p[2]; ++i)
            w.add_span(clamp_coord((long long)p[3 + 2 * i] + dx),
                       clamp_coord((long long)p[4 + 2 * i] + dx));
        w.end_band();
    }
    w.finish();
    m_data = std::move(out);
}

// --- RegionBuilder ---------------------------------------------------------------

void RegionBuilder::add_row(int y, std::vector<Region::Span> spans) {
    // Rows out of range are dropped, not clamped, which would pile them onto the edge row. y ==
    // kCoordLimit is refused too, since the row's bottom is y + 1.
    if (y < -Region::kCoordLimit || y >= Region::kCoordLimit) return;
    for (auto& s : spans) {
        s.left = std::clamp(s.left, -Region::kCoordLimit, Region::kCoordLimit);
        s.right = std::clamp(s.right, -Region::kCoordLimit, Region::kCoordLimit);
    }
    // Rows usually arrive sorted, so the check spares them the sort; the writer below needs the
    // spans in increasing x.
    if (!std::is_sorted(
            spans.begin(), spans.end(),
            [](const Region::Span& a, const Region::Span& b) { return a.left < b.left; }))
        std::sort(spans.begin(), spans.end(),
                  [](const Region::Span& a, const Region::Span& b) { return a.left < b.left; });

    // m_open tells whether a row was added at all; without it the initial m_last_y of 0 would send
    // a first row at y <= 0 this way. A repeated row lands here too: [0, 4) and then [2, 9) at the
    // same y give [0, 9).
    if (m_open && y <= m_last_y) {
        // A row out of order: fold it in by union rather than corrupt the bands.
        RegionBuilder row;
        // The fresh builder has no open row, so this call takes the appending path and goes no
        // deeper.
        row.add_row(y, std::move(spans));
        const Region merged = m_region.united(row.take());
        m_region = merged;
        // The union may have split, joined or moved bands, so the last band's offset is found
        // again by walking them. Bottoms are exclusive, hence the - 1 for the last row.
        m_last_band = 0;
        const int* p = RegionAccess::data(m_region).data();
        const int* end = p + RegionAccess::data(m_region).size();
        for (; p != end; p = next_band(p)) {
            m_last_band = std::size_t(p - RegionAccess::data(m_region).data());
            m_last_y = std::max(m_last_y, p[1] - 1);
        }
        return;
    }

    auto& data = RegionAccess::data(m_region);
    // Resumes on the existing words at the last band, so that a row equal to the one just above
    // extends it: rows 4 and 5 with the same spans become one band from 4 to 6.
    BandWriter w(data, 0, m_last_band);
    w.begin_band(y, y + 1, int(spans.size()));
    for (const auto& s : spans)
        w.add_span(s.left, s.right);
    w.end_band();
    w.finish();
    m_last_band = w.last_band();
    m_last_y = y;
    m_open = true;
}

Region RegionBuilder::take() {
    Region out = std::move(m_region);
    // A moved-from region has no promised contents, so it is replaced by an empty one. With the
    // other fields reset, the builder can start again at any y.
    m_region = Region();
    m_open = false;
    m_last_y = 0;
    m_last_band = 0;
    return out;
}

} // namespace gfx
