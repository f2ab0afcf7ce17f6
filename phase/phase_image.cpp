// The mask is painted from the phase's regions: the rimmed disc, magenta, then
// the unlit region cyan, then the lit part of the terminator's ellipse magenta
// again, which takes the rim where a gibbous Moon's bulge reaches the poles.

#include "phase/phase_image.h"

#include "phase/phase.h"
#include "platform/gfx/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kestavar {

using gfx::round_to_i32;

namespace {

// A drawing context on a bitmap for the length of one procedure.
class Painter {
  public:
    explicit Painter(gfx::Bitmap& target) : m_dc(gfx::create_dc(&target)) {}
    ~Painter() { gfx::release_dc(m_dc); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    gfx::HDC dc() const { return m_dc; }

  private:
    gfx::HDC m_dc;
};

// The whole disc magenta inside a black rim, as draw_circle paints it.
void draw_rimmed_disc(gfx::Bitmap& mask, const Disc& disc) {
    const double width = disc.width, height = disc.height;
    gfx::CircleStyle rimmed;
    rimmed.outline = gfx::RGB(0, 0, 0);
    rimmed.filled = true;
    rimmed.fill = kMagenta;
    gfx::draw_circle(mask, width / 2, height / 2, std::abs(width / 2), rimmed);
}

void fill(gfx::Bitmap& target, const gfx::Region& region, gfx::COLORREF colour) {
    region.for_each_span([&](int top, int bottom, int left, int right) {
        target.fill_rect({left, top, right, bottom}, colour);
    });
}

// Makes `target` hold the pixels of `picture` before it is drawn on: copied
// into the pixels it already has of its own, so that drawing on it need not
// first copy the shared picture into new memory, phase after phase.
void start_from(gfx::Bitmap& target, const gfx::Bitmap& picture) {
    if (target.sole_owner() && target.width() == picture.width() &&
        target.height() == picture.height())
        target.blit(picture, picture.rect(), 0, 0);
    else
        target = picture;
}

// The two copies of show() in one pass, for pictures and a mask of the
// disc's square size: the mask's pixel where it is neither cyan nor magenta
// (the rim), the dark picture's where the mask is cyan, and the bright
// picture's where the one of those two is magenta. Written as selects so the
// compiler can do several pixels at a time.
[[gnu::noinline]] void compose_phase_pixels(gfx::COLORREF* __restrict image,
                                            const gfx::COLORREF* __restrict mask,
                                            const gfx::COLORREF* __restrict dark,
                                            const gfx::COLORREF* __restrict bright,
                                            std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const gfx::COLORREF m = mask[k], d = dark[k], b = bright[k];
        const gfx::COLORREF lit = m != kCyan ? m : d;
        image[k] = lit != kMagenta ? lit : b;
    }
}

} // namespace

void RimmedDisc::paint(gfx::Bitmap& mask, const Disc& disc) {
    if (!(m_width == disc.width && m_height == disc.height && m_mask_width == mask.width() &&
          m_mask_height == mask.height())) {
        m_width = disc.width;
        m_height = disc.height;
        m_mask_width = mask.width();
        m_mask_height = mask.height();
        m_disc = gfx::Bitmap(mask.width(), mask.height(), kCyan);
        draw_rimmed_disc(m_disc, disc);
        m_runs.clear();
        for (int y = 0; y < m_disc.height(); ++y) {
            const gfx::COLORREF* row = m_disc.row(y);
            for (int x = 0; x < m_disc.width();) {
                if (row[x] == kCyan) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < m_disc.width() && row[x] != kCyan)
                    ++x;
                m_runs.push_back({y, left, x});
            }
        }
    }
    const gfx::Bitmap& from = m_disc;
    for (const Run& r : m_runs)
        std::copy(from.row(r.y) + r.left, from.row(r.y) + r.right, mask.row(r.y) + r.left);
}

void paint_phase_mask(gfx::Bitmap& mask, const Phase& phase, const Disc& disc, RimmedDisc& rim) {
    rim.paint(mask, disc);
    fill(mask, phase.unlit(), kCyan);
    fill(mask, phase.lit_bulge(), kMagenta);
}

void wipe_around_disc(gfx::Bitmap& image, const Disc& disc) {
    // Rings 2 px wide, two thirds of a pixel apart, from the rim outwards to
    // the width times the square root of 2, well past the square's corners:
    // ring k has the radius (3 r + 2 k) / 3 for the disc's radius r, in one
    // division so that each radius is the nearest double to its exact value.
    const double x = disc.width / 2.0, y = disc.height / 2.0;
    const double first = 3.0 * disc.width / 2;
    const double limit = 3.0 * std::sqrt(2.0 * double(disc.width) * double(disc.width));
    const double rings = first <= limit ? std::floor((limit - first) / 2) + 1 : 0;
    auto radius = [&](double k) { return std::abs((first + 2 * k) / 3.0); };
    gfx::CircleStyle ring;
    ring.outline = kCyan;
    ring.width = 2;

    // Each ring overlaps the one before, so together they cover every pixel
    // between the first ring's inside and the last ring's outside. When the
    // last ring lies beyond every pixel, one wide ring paints the same pixels.
    const double inner = std::abs(disc.width / 2.0) - ring.width;
    const double far_x = std::max(std::abs(x), std::abs(image.width() - x));
    const double far_y = std::max(std::abs(y), std::abs(image.height() - y));
    const double far = std::hypot(far_x, far_y) + 1;
    if (rings > 0 && radius(rings - 1) >= far && inner >= 0 && far - inner < 1e6) {
        gfx::CircleStyle wide = ring;
        wide.width = int(std::ceil(far - inner));
        const double outer = inner + wide.width;
        if (outer - wide.width == inner) {
            gfx::draw_circle(image, x, y, outer, wide);
            return;
        }
    }
    for (double k = 0; k < rings; ++k)
        gfx::draw_circle(image, x, y, radius(k), ring);
}

void PhaseImage::wipe_around_disc(const Disc& disc) {
    m_spans_valid = false;
    if (!(m_surround_width == disc.width && m_surround_height == disc.height &&
          m_surround_image_width == m_image.width() &&
          m_surround_image_height == m_image.height())) {
        m_surround_width = disc.width;
        m_surround_height = disc.height;
        m_surround_image_width = m_image.width();
        m_surround_image_height = m_image.height();
        // The rings paint only cyan, over whatever lies there: on a bitmap of
        // another colour, the pixels they paint are the cyan ones.
        gfx::Bitmap rings(m_image.width(), m_image.height(), kMagenta);
        kestavar::wipe_around_disc(rings, disc);
        m_surround.clear();
        for (int y = 0; y < rings.height(); ++y) {
            const gfx::COLORREF* row = rings.row(y);
            for (int x = 0; x < rings.width();) {
                if (row[x] != kCyan) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < rings.width() && row[x] == kCyan)
                    ++x;
                m_surround.push_back({y, left, x});
            }
        }
    }
    if (m_surround.empty()) return;
    gfx::COLORREF* pixels = m_image.row(0);
    const std::size_t stride = std::size_t(m_image.width());
    for (const SurroundRun& r : m_surround)
        std::fill(pixels + std::size_t(r.y) * stride + std::size_t(r.left),
                  pixels + std::size_t(r.y) * stride + std::size_t(r.right), kCyan);
}

PhaseImage::PhaseImage(gfx::Bitmap dark, gfx::Bitmap bright)
    : m_dark(std::move(dark)), m_bright(std::move(bright)) {
    m_mask = gfx::Bitmap(m_dark.width(), m_dark.height(), kCyan);
    m_lit_part = m_dark;
    m_image = m_bright;
}

namespace {

bool same_disc(const Disc& a, const Disc& b) {
    return a.width == b.width && a.height == b.height && a.scale == b.scale;
}

template <typename Span>
bool covers(const Span* spans, int count, int x) {
    for (int i = 0; i < count; ++i)
        if (x >= spans[i].left && x < spans[i].right) return true;
    return false;
}

// The columns that one set of spans covers and the other does not, as
// intervals [left, right) added to `out` (at most 4 * kMost of them).
template <typename Span, int kMost>
void add_difference(const Span* a, int na, const Span* b, int nb, Span* out, int& count) {
    using Edge = decltype(Span::left);
    if (na == 1 && nb == 1) {
        // One span each, as a row of the unlit part or the bulge mostly has:
        // the columns between their left edges and between their right ones.
        const int al = a->left, ar = a->right, bl = b->left, br = b->right;
        if (ar <= bl || br <= al) {
            out[count++] = *a;
            out[count++] = *b;
            return;
        }
        if (al != bl) out[count++] = {Edge(std::min(al, bl)), Edge(std::max(al, bl))};
        if (ar != br) out[count++] = {Edge(std::min(ar, br)), Edge(std::max(ar, br))};
        return;
    }
    int edges[4 * kMost];
    int n = 0;
    for (int i = 0; i < na; ++i) {
        edges[n++] = a[i].left;
        edges[n++] = a[i].right;
    }
    for (int i = 0; i < nb; ++i) {
        edges[n++] = b[i].left;
        edges[n++] = b[i].right;
    }
    std::sort(edges, edges + n);
    // Between two neighbouring edges each set covers all the columns or none.
    for (int i = 0; i + 1 < n; ++i)
        if (edges[i] < edges[i + 1] && covers(a, na, edges[i]) != covers(b, nb, edges[i])) {
            if (count > 0 && out[count - 1].right == edges[i])
                out[count - 1].right = Edge(edges[i + 1]);
            else
                out[count++] = {Edge(edges[i]), Edge(edges[i + 1])};
        }
}

} // namespace

// Each row's spans of the unlit part and the bulge, clipped to the mask as
// filling them is; false where a row has more than kRowSpans of either.
bool PhaseImage::record_spans(const Phase& phase, std::vector<RowSpans>& rows) const {
    const int width = m_mask.width(), height = m_mask.height();
    rows.assign(std::size_t(std::max(0, height)), RowSpans{});
    bool fits = true;
    const auto add = [&](const gfx::Region& region, bool unlit) {
        region.for_each_span([&](int top, int bottom, int left, int right) {
            left = std::max(left, 0);
            right = std::min(right, width);
            if (left >= right) return;
            for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
                RowSpans& row = rows[std::size_t(y)];
                std::uint8_t& count = unlit ? row.unlit_count : row.bulge_count;
                if (count == kRowSpans) {
                    fits = false;
                    return;
                }
                (unlit ? row.unlit : row.bulge)[count++] = {std::int16_t(left), std::int16_t(right)};
            }
        });
    };
    add(phase.unlit(), true);
    add(phase.lit_bulge(), false);
    return fits;
}

void PhaseImage::show(const Phase& phase, const Disc& disc) {
    const std::int16_t N = gfx::round_to_i16(disc.width);
    const std::int16_t H = gfx::round_to_i16(m_mask.height());
    // When the disc fills the pictures, both copies below cover every pixel
    // one to one: the image is worked out directly, the lit part skipped.
    // Benchmark: bench/instructions.py, "phase update" 0.54 M instructions
    // through the two copies against 0.47 M.
    const auto square = [N](const gfx::Bitmap& b) { return b.width() == N && b.height() == N; };
    const bool direct = N > 0 && square(m_mask) && square(m_dark) && square(m_bright);
    if (direct && m_spans_valid && same_disc(disc, m_spans_disc) && m_image.sole_owner() &&
        square(m_image) && record_spans(phase, m_next_spans)) {
        // Only where the spans moved: there each pixel of the mask is painted
        // as paint_phase_mask paints it (the rim's pixel, or what the mask
        // held outside the rim, then the unlit part cyan, then the bulge
        // magenta), and the image composed from it.
        const gfx::Bitmap& rim = m_rim.drawn();
        gfx::COLORREF* mask = m_mask.row(0);
        gfx::COLORREF* image = m_image.row(0);
        const gfx::COLORREF* dark = m_dark.rows(0, N);
        const gfx::COLORREF* bright = m_bright.rows(0, N);
        const gfx::COLORREF* rims = rim.rows(0, N);
        for (int y = 0; y < N; ++y) {
            const RowSpans& was = m_spans[std::size_t(y)];
            const RowSpans& now = m_next_spans[std::size_t(y)];
            Span changed[8 * kRowSpans];
            int count = 0;
            add_difference<Span, kRowSpans>(was.unlit, was.unlit_count, now.unlit,
                                            now.unlit_count, changed, count);
            add_difference<Span, kRowSpans>(was.bulge, was.bulge_count, now.bulge,
                                            now.bulge_count, changed, count);
            const std::size_t at = std::size_t(y) * std::size_t(N);
            for (int k = 0; k < count; ++k) {
                // The two sets' intervals may overlap: a pixel painted twice is painted alike.
                const int lo = std::max<int>(changed[k].left, 0);
                const int hi = std::min<int>(changed[k].right, N);
                if (lo >= hi) continue;
                for (int x = lo; x < hi; ++x) {
                    const gfx::COLORREF drawn = rims[at + std::size_t(x)];
                    gfx::COLORREF& m = mask[at + std::size_t(x)];
                    m = covers(now.bulge, now.bulge_count, x)   ? kMagenta
                        : covers(now.unlit, now.unlit_count, x) ? kCyan
                        : drawn != kCyan                        ? drawn
                                                                : m;
                }
                compose_phase_pixels(image + at + std::size_t(lo), mask + at + std::size_t(lo),
                                     dark + at + std::size_t(lo), bright + at + std::size_t(lo),
                                     std::size_t(hi - lo));
            }
        }
        std::swap(m_spans, m_next_spans);
        return;
    }
    paint_phase_mask(m_mask, phase, disc, m_rim);
    if (direct) {
        if (!(m_image.sole_owner() && square(m_image))) m_image = gfx::Bitmap(N, N);
        compose_phase_pixels(m_image.row(0), m_mask.rows(0, N), m_dark.rows(0, N),
                             m_bright.rows(0, N), std::size_t(N) * std::size_t(N));
        m_spans_valid = record_spans(phase, m_spans);
        m_spans_disc = disc;
        return;
    }
    m_spans_valid = false;
    start_from(m_lit_part, m_dark);
    start_from(m_image, m_bright);
    Painter mask(m_mask), lit_part(m_lit_part), image(m_image);
    gfx::TransparentBlt(lit_part.dc(), 0, 0, N, N, mask.dc(), 0, 0, N, H, kCyan);
    gfx::TransparentBlt(image.dc(), 0, 0, N, N, lit_part.dc(), 0, 0, N, N, kMagenta);
}

const gfx::Bitmap& WipedPhaseImage::of(const gfx::Bitmap& image, const Disc& disc) {
    const bool same = m_made && m_wiped.width() == image.width() &&
                      m_wiped.height() == image.height() && m_disc_width == disc.width &&
                      m_disc_height == disc.height;
    if (!same) {
        // The wipe paints the same pixels whatever the picture: wiped once on
        // black, it leaves the runs to copy, and cyan everywhere else.
        m_wiped = gfx::Bitmap(image.width(), image.height(), gfx::RGB(0, 0, 0));
        wipe_around_disc(m_wiped, disc);
        m_disc_width = disc.width;
        m_disc_height = disc.height;
        m_made = true;
        m_runs.clear();
        for (int y = 0; y < m_wiped.height(); ++y) {
            const gfx::COLORREF* row = m_wiped.row(y);
            for (int x = 0; x < m_wiped.width();) {
                if (row[x] == kCyan) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < m_wiped.width() && row[x] != kCyan) ++x;
                m_runs.push_back({y, left, x});
            }
        }
    }
    for (const Run& run : m_runs) {
        const gfx::COLORREF* from = image.row(run.y);
        std::copy(from + run.left, from + run.right, m_wiped.row(run.y) + run.left);
    }
    return m_wiped;
}

} // namespace kestavar
