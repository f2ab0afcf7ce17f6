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

void PhaseImage::show(const Phase& phase, const Disc& disc) {
    paint_phase_mask(m_mask, phase, disc, m_rim);
    const std::int16_t N = gfx::round_to_i16(disc.width);
    const std::int16_t H = gfx::round_to_i16(m_mask.height());
    // When the disc fills the pictures, both copies below cover every pixel
    // one to one: the image is worked out directly, the lit part skipped.
    // Benchmark: bench/instructions.py, "phase update" 0.54 M instructions
    // through the two copies against 0.47 M.
    const auto square = [N](const gfx::Bitmap& b) { return b.width() == N && b.height() == N; };
    if (N > 0 && square(m_mask) && square(m_dark) && square(m_bright)) {
        if (!(m_image.sole_owner() && square(m_image))) m_image = gfx::Bitmap(N, N);
        compose_phase_pixels(m_image.row(0), m_mask.rows(0, N), m_dark.rows(0, N),
                             m_bright.rows(0, N), std::size_t(N) * std::size_t(N));
        return;
    }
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
