// Regions against pixman: every region the handle calls build or combine is
// compared, band by band, with the region pixman builds from the same steps.
//
// An input is a short program over four region slots: rectangle sets,
// ellipses and rounded rectangles are created into a slot; union,
// intersection, difference, xor and copy combine any slots into any slot (the
// destination may be one of the operands); offsets move a slot. Each slot also
// answers point and bounds questions, and is clipped to and cut by the box
// around the points asked about, which pixman answers and does too.
//
// Ellipses are checked pixel by pixel against their rule; rounded rectangles
// for shape (symmetric, inside their box, the ellipse when the corners fill it). Everything
// else is pixman's word.

#include "platform/gfx/gdi.h"
#include "tests/gfx/handle_calls.h"

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSlots = 4;
constexpr int kMaxSteps = 48;

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_pos < m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int i16() { return std::int16_t(byte() | (byte() << 8)); }
    // A coordinate: mostly small, so shapes overlap; sometimes anywhere in 16 bits.
    int coord() {
        const std::uint8_t kind = byte();
        if (kind < 224) return int(byte()) - 64;
        return i16();
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

[[noreturn]] void mismatch(const char* what, int step) {
    std::fprintf(stderr, "region differs from pixman: %s (step %d)\n", what, step);
    std::abort();
}

struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

std::vector<Box> boxes_of(const gfx::Region& r) {
    std::vector<Box> out;
    r.for_each_span([&](int top, int bottom, int left, int right) {
        out.push_back({left, top, right, bottom});
    });
#ifdef KESTAVAR_PLANTED_REGION_FAULT
    // The proof that the comparison bites: pretend the merge lost the last
    // span of any region of more than one band.
    if (r.band_count() > 1) out.pop_back();
#endif
    return out;
}

std::vector<Box> boxes_of(pixman_region32_t* r) {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(r, &n);
    std::vector<Box> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    return out;
}

// The pixman region with exactly the given boxes, normalised by pixman.
void set_from_boxes(pixman_region32_t* r, const std::vector<Box>& boxes) {
    std::vector<pixman_box32_t> p;
    p.reserve(boxes.size());
    for (const Box& b : boxes)
        p.push_back({b.x1, b.y1, b.x2, b.y2});
    pixman_region32_fini(r);
    pixman_region32_init_rects(r, p.data(), int(p.size()));
}

// True when (x, y) of a w x h box is inside the inscribed ellipse's rule.
bool in_ellipse(long long w, long long h, long long x, long long y) {
    const long long dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

class Slots {
  public:
    Slots() {
        for (int i = 0; i < kSlots; ++i) {
            m_ours[i] = gfx::CreateRectRgn(0, 0, 0, 0);
            pixman_region32_init(&m_theirs[i]);
        }
    }
    ~Slots() {
        for (int i = 0; i < kSlots; ++i) {
            gfx::DeleteObject(m_ours[i]);
            pixman_region32_fini(&m_theirs[i]);
        }
    }
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    gfx::HRGN ours(int i) const { return m_ours[i]; }
    pixman_region32_t* theirs(int i) { return &m_theirs[i]; }
    const gfx::Region& region(int i) const { return *gfx::region_of(m_ours[i]); }

    // Replaces slot i with a fresh handle holding `h`'s region.
    void adopt(int i, gfx::HRGN h) {
        gfx::DeleteObject(m_ours[i]);
        m_ours[i] = h;
    }

    void check(int i, int step) {
        const gfx::Region& r = region(i);
        if (boxes_of(r) != boxes_of(&m_theirs[i])) mismatch("bands", step);
        const pixman_box32_t* e = pixman_region32_extents(&m_theirs[i]);
        const gfx::IntRect b = r.bounds();
        if (!r.empty() && (b.left != e->x1 || b.top != e->y1 || b.right != e->x2 ||
                           b.bottom != e->y2))
            mismatch("bounds", step);
        if (r.empty() != !pixman_region32_not_empty(&m_theirs[i])) mismatch("emptiness", step);
        const bool one_box = pixman_region32_n_rects(&m_theirs[i]) <= 1;
        if (r.is_rect() != one_box) mismatch("single rectangle", step);
    }

  private:
    gfx::HRGN m_ours[kSlots];
    pixman_region32_t m_theirs[kSlots];
};

void make_rect_set(Input& in, Slots& s, int slot, int step) {
    const int count = 1 + in.byte() % 6;
    gfx::HRGN ours = gfx::CreateRectRgn(0, 0, 0, 0);
    pixman_region32_t theirs;
    pixman_region32_init(&theirs);
    for (int n = 0; n < count; ++n) {
        const int l = in.coord(), t = in.coord(), r = in.coord(), b = in.coord();
        gfx::HRGN piece = gfx::CreateRectRgn(l, t, r, b);
        gfx::CombineRgn(ours, ours, piece, gfx::RGN_OR);
        gfx::DeleteObject(piece);
        const int x1 = std::min(l, r), x2 = std::max(l, r), y1 = std::min(t, b), y2 = std::max(t, b);
        if (x1 < x2 && y1 < y2) pixman_region32_union_rect(&theirs, &theirs, x1, y1, x2 - x1, y2 - y1);
    }
    s.adopt(slot, ours);
    pixman_region32_copy(s.theirs(slot), &theirs);
    pixman_region32_fini(&theirs);
    s.check(slot, step);
}

void make_ellipse(Input& in, Slots& s, int slot, int step) {
    const int l = in.coord(), t = in.coord();
    const int w = in.byte() % 97, h = in.byte() % 97;
    s.adopt(slot, gfx::CreateEllipticRgn(l, t, l + w, t + h));
    // The rule, pixel by pixel: each row's pixels inside it, as pixman's boxes.
    std::vector<Box> rule;
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (in_ellipse(w, h, x, y)) {
                if (first < 0) first = x;
                if (last >= 0 && last != x) mismatch("ellipse row in two pieces", step);
                last = x + 1;
            }
        if (first >= 0) rule.push_back({l + first, t + y, l + last, t + y + 1});
    }
    set_from_boxes(s.theirs(slot), rule);
    s.check(slot, step);
}

void make_round_rect(Input& in, Slots& s, int slot, int step) {
    const int l = in.coord(), t = in.coord();
    const int w = in.byte() % 97, h = in.byte() % 97;
    const int ew = in.byte() % 120, eh = in.byte() % 120;
    s.adopt(slot, gfx::CreateRoundRectRgn(l, t, l + w, t + h, ew, eh));
    const gfx::Region& r = s.region(slot);
    // pixman normalises whatever boxes we hand it: equal boxes back mean our
    // bands were already in its canonical form.
    set_from_boxes(s.theirs(slot), boxes_of(r));
    s.check(slot, step);
    if (w == 0 || h == 0) {
        if (!r.empty()) mismatch("round rectangle of an empty box", step);
        return;
    }
    for (int y = t; y < t + h; ++y)
        for (int x = l; x < l + w; ++x) {
            const bool in_box = r.contains(x, y);
            if (in_box != r.contains(2 * l + w - 1 - x, y) ||
                in_box != r.contains(x, 2 * t + h - 1 - y))
                mismatch("round rectangle symmetry", step);
        }
    const gfx::IntRect b = r.bounds();
    if (b.left < l || b.top < t || b.right > l + w || b.bottom > t + h)
        mismatch("round rectangle outside its box", step);
    // Corners as large as the box leave the inscribed ellipse.
    if (ew >= w && eh >= h && !(r == gfx::Region::ellipse(l, t, l + w, t + h)))
        mismatch("round rectangle with full corners is not the ellipse", step);
}

void combine(Input& in, Slots& s, int step) {
    static constexpr int kModes[] = {gfx::RGN_AND, gfx::RGN_OR, gfx::RGN_XOR, gfx::RGN_DIFF,
                                     gfx::RGN_COPY};
    const int mode = kModes[in.byte() % 5];
    const int d = in.byte() % kSlots, a = in.byte() % kSlots, b = in.byte() % kSlots;
    const int type = gfx::CombineRgn(s.ours(d), s.ours(a), s.ours(b), mode);

    pixman_region32_t result;
    pixman_region32_init(&result);
    pixman_region32_t* pa = s.theirs(a);
    pixman_region32_t* pb = s.theirs(b);
    switch (mode) {
    case gfx::RGN_AND: pixman_region32_intersect(&result, pa, pb); break;
    case gfx::RGN_OR: pixman_region32_union(&result, pa, pb); break;
    case gfx::RGN_DIFF: pixman_region32_subtract(&result, pa, pb); break;
    case gfx::RGN_COPY: pixman_region32_copy(&result, pa); break;
    case gfx::RGN_XOR: { // pixman has no xor: (a - b) + (b - a)
        pixman_region32_t ab, ba;
        pixman_region32_init(&ab);
        pixman_region32_init(&ba);
        pixman_region32_subtract(&ab, pa, pb);
        pixman_region32_subtract(&ba, pb, pa);
        pixman_region32_union(&result, &ab, &ba);
        pixman_region32_fini(&ab);
        pixman_region32_fini(&ba);
        break;
    }
    }
    pixman_region32_copy(s.theirs(d), &result);
    pixman_region32_fini(&result);
    s.check(d, step);

    const int n = pixman_region32_n_rects(s.theirs(d));
    const int want = n == 0 ? gfx::NULLREGION : n == 1 ? gfx::SIMPLEREGION : gfx::COMPLEXREGION;
    if (type != want) mismatch("CombineRgn's result type", step);
}

void offset(Input& in, Slots& s, int step) {
    const int i = in.byte() % kSlots;
    const int dx = in.i16(), dy = in.i16();
    gfx::OffsetRgn(s.ours(i), dx, dy);
    pixman_region32_translate(s.theirs(i), dx, dy);
    s.check(i, step);
}

void probe_points(Input& in, Slots& s, int step) {
    const int i = in.byte() % kSlots;
    const gfx::Region& r = s.region(i);
    const gfx::IntRect b = r.bounds();
    // The box around the points probed.
    gfx::IntRect between;
    bool first = true;
    for (int n = in.byte() % 16; n >= 0; --n) {
        // Near the region's box, where the edges are.
        const int x = (r.empty() ? 0 : b.left) + int(in.byte()) - 8;
        const int y = (r.empty() ? 0 : b.top) + int(in.byte()) - 8;
        const bool ours = gfx::PtInRegion(s.ours(i), x, y) == gfx::TRUE;
        const bool theirs = pixman_region32_contains_point(s.theirs(i), x, y, nullptr) != 0;
        if (ours != theirs) mismatch("a point's membership", step);
        between = first ? gfx::IntRect{x, y, x, y}
                        : gfx::IntRect{std::min(between.left, x), std::min(between.top, y),
                                       std::max(between.right, x), std::max(between.bottom, y)};
        first = false;
    }
    // Clipped to that box and cut by it, as pixman clips and cuts.
    if (!between.empty()) {
        pixman_region32_t rect, clipped, cut;
        pixman_region32_init_rect(&rect, between.left, between.top, unsigned(between.width()),
                                  unsigned(between.height()));
        pixman_region32_init(&clipped);
        pixman_region32_init(&cut);
        pixman_region32_intersect(&clipped, s.theirs(i), &rect);
        pixman_region32_subtract(&cut, s.theirs(i), &rect);
        if (boxes_of(r.intersected(between)) != boxes_of(&clipped))
            mismatch("a region clipped to a rectangle", step);
        if (boxes_of(r.subtracted(between)) != boxes_of(&cut))
            mismatch("a region cut by a rectangle", step);
        pixman_region32_fini(&rect);
        pixman_region32_fini(&clipped);
        pixman_region32_fini(&cut);
    }
    if (r.area() != [&] {
            long long area = 0;
            int n = 0;
            const pixman_box32_t* p = pixman_region32_rectangles(s.theirs(i), &n);
            for (int k = 0; k < n; ++k)
                area += (long long)(p[k].x2 - p[k].x1) * (p[k].y2 - p[k].y1);
            return area;
        }())
        mismatch("area", step);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int regions_before = gfx::live_region_count();
    {
        Input in(data, size);
        Slots slots;
        for (int step = 0; in.more() && step < kMaxSteps; ++step) {
            switch (in.byte() % 8) {
            case 0: make_rect_set(in, slots, in.byte() % kSlots, step); break;
            case 1: make_ellipse(in, slots, in.byte() % kSlots, step); break;
            case 2: make_round_rect(in, slots, in.byte() % kSlots, step); break;
            case 3:
            case 4:
            case 5: combine(in, slots, step); break;
            case 6: offset(in, slots, step); break;
            case 7: probe_points(in, slots, step); break;
            }
        }
    }
    if (gfx::live_region_count() != regions_before) mismatch("a region handle leaked", -1);
    return 0;
}
