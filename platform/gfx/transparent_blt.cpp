// Stretching copies with a key colour, straight or through a world transform.
//
// Every destination pixel whose centre maps back into the destination rectangle
// takes the source pixel under that point (nearest neighbour), unless that
// pixel is exactly the key. No colour is ever mixed, so a chain of key copies
// keeps every key colour intact.

#include "platform/gfx/context.h"
#include "platform/gfx/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

namespace {

struct SourceRect {
    const Bitmap* bitmap;
    int x, y, w, h;
};

// Writes src[cols[k]] over dst[k] unless it is the key. Free of aliasing so
// that the whole loop lives in registers; eight at a time, which keeps the
// loop's exit predictable for the row widths of thumbnails. Inlined into the
// loop over rows: a thumbnail's rows are short, and a call for each cost a
// tenth of the copy.
[[gnu::always_inline]] inline void copy_row_mapped(COLORREF* __restrict dst, const COLORREF* __restrict src,
                                                   const int* __restrict cols, int n, COLORREF key) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        COLORREF c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = src[cols[k + i]];
        for (int i = 0; i < 8; ++i)
            if (c[i] != key) dst[k + i] = c[i];
    }
    for (; k < n; ++k) {
        const COLORREF c = src[cols[k]];
        if (c != key) dst[k] = c;
    }
}

// Same size, same order: written as a select so the compiler can vectorise it.
[[gnu::always_inline]] inline void copy_row_straight(COLORREF* __restrict dst, const COLORREF* __restrict src,
                                         int n, COLORREF key) {
    for (int k = 0; k < n; ++k) {
        const COLORREF c = src[k];
        dst[k] = c != key ? c : dst[k];
    }
}

// Source index of destination step j of n over a source length m: the pixel
// under the centre of step j, floor((j + 1/2) * m / n), in exact integers.
class StepMap {
  public:
    StepMap(std::int64_t first, std::int64_t n, std::int64_t m)
        : m_den(2 * n), m_step_q((2 * m) / (2 * n)), m_step_r((2 * m) % (2 * n)) {
        const std::int64_t num = (2 * first + 1) * m;
        m_q = num / m_den;
        m_r = num % m_den;
    }
    int value() const { return int(m_q); }
    void advance() {
        m_q += m_step_q;
        m_r += m_step_r;
        if (m_r >= m_den) {
            m_r -= m_den;
            ++m_q;
        }
    }

  private:
    std::int64_t m_den, m_step_q, m_step_r, m_q = 0, m_r = 0;
};

// Source index of each of `n` destination steps, from `map` on.
[[gnu::noinline]] void map_columns(int* __restrict cols, int n, StepMap map) {
    for (int k = 0; k < n; ++k, map.advance())
        cols[k] = map.value();
}

// Rows y0..y1 of the destination, each from the source row `rows` gives it.
[[gnu::noinline]] void copy_rows(Bitmap& dst, long long y0, long long y1, long long x0, int n,
                                 int first_col, StepMap rows, const SourceRect& s,
                                 const int* cols, COLORREF key) {
    // The rows are taken once and stepped through: asking for each row would
    // check, every time, whether its pixels are shared or still to be made.
    COLORREF* out = dst.row(int(y0)) + x0;
    const COLORREF* first = s.bitmap->rows(s.y, s.y + s.h) + s.x;
    const std::size_t stride = std::size_t(s.bitmap->width());
    const std::size_t out_stride = std::size_t(dst.width());
    if (!cols) {
        for (long long py = y0; py < y1; ++py, rows.advance(), out += out_stride)
            copy_row_straight(out, first + std::size_t(rows.value()) * stride + first_col, n, key);
    } else {
        for (long long py = y0; py < y1; ++py, rows.advance(), out += out_stride)
            copy_row_mapped(out, first + std::size_t(rows.value()) * stride, cols, n, key);
    }
}

// The destination rectangle lands on whole pixels: integer arithmetic only.
void copy_axis_aligned(Bitmap& dst, long long x, long long y, int w, int h, const SourceRect& s,
                       COLORREF key) {
    const long long x0 = std::max(0LL, x), x1 = std::min<long long>(dst.width(), x + w);
    const long long y0 = std::max(0LL, y), y1 = std::min<long long>(dst.height(), y + h);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = int(x1 - x0);
    static thread_local std::vector<int> cols;
    const bool straight = s.w == w;
    if (!straight) {
        cols.resize(std::size_t(n));
        map_columns(cols.data(), n, StepMap(x0 - x, w, s.w));
    }
    copy_rows(dst, y0, y1, x0, n, int(x0 - x), StepMap(y0 - y, h, s.h), s,
              straight ? nullptr : cols.data(), key);
}

// One run of a device row through a general transform: device pixel px
// samples logical offset u = a*px + row_u, v = c*px + row_v of the source
// rectangle. Pixel loops stand in functions of their own, apart from the
// decisions around them, so the fuzz build can leave them uninstrumented
// (fuzz/pixel_loops.ignorelist); hence never inlined.
struct AffineRun {
    const COLORREF* src_origin;
    std::size_t stride;
    int src_w, src_h;
    double a, c, row_u, row_v;
    COLORREF key;
};

// The run of one device row that maps into the destination rectangle: device
// pixel px of the row samples logical offset u = a*px + row_u, v = c*px + row_v.
struct RowRun {
    long long first, last;
    double row_u, row_v;
};

// Each device row is intersected with the mapped rectangle first, so that only
// that span is sampled. False when row py has no pixel inside.
bool affine_row_run(int py, int width, int x, int y, int w, int h, const detail::InverseMap& inv,
                    RowRun& run) {
    const double a = inv.a, c = inv.c;
    // The pixel centre, mapped back.
    const double ry = py + 0.5 - inv.ey;
    const double row_u = a * (0.5 - inv.ex) + inv.b * ry - x;
    const double row_v = c * (0.5 - inv.ex) + inv.d * ry - y;
    auto inside = [&](long long px) {
        const double u = a * double(px) + row_u;
        const double v = c * double(px) + row_v;
        return u >= 0 && u < w && v >= 0 && v < h;
    };

    // Where 0 <= k*px + r < limit holds, as a real interval.
    double lo = 0, hi = width;
    auto limit_to = [&](double k, double r, double limit) {
        if (k > 0) {
            lo = std::max(lo, -r / k);
            hi = std::min(hi, (limit - r) / k);
        } else if (k < 0) {
            lo = std::max(lo, (limit - r) / k);
            hi = std::min(hi, -r / k);
        } else if (!(r >= 0 && r < limit)) {
            hi = lo;
        }
    };
    limit_to(a, row_u, w);
    limit_to(c, row_v, h);
    if (!(lo < hi + 1)) return false;
    long long first = (long long)std::clamp(std::ceil(lo), 0.0, double(width));
    long long last = (long long)std::clamp(std::floor(hi) + 1, 0.0, double(width));
    // The test above is exact arithmetic; settle the ends on the sampled rule.
    // u and v are monotonic in px, so the pixels that pass form one run.
    while (first < last && !inside(first))
        ++first;
    while (last > first && !inside(last - 1))
        --last;
    if (first == last) {
        // A run thinner than rounding: look just around the estimate.
        for (long long p = std::max(0LL, first - 1); p < std::min<long long>(width, first + 2); ++p)
            if (inside(p)) {
                first = p;
                last = p + 1;
                break;
            }
        if (first == last) return false;
    }
    while (first > 0 && inside(first - 1))
        --first;
    while (last < width && inside(last))
        ++last;
    run = {first, last, row_u, row_v};
    return true;
}

constexpr double kFixedOne = 4294967296.0;

// Same size: along a row u and v grow by a and c per pixel, stepped in 32.32
// fixed point from the run's first pixel, which drifts by far less than a pixel
// over any row. Pixel px of the run is at u0 + (px - first) * du.
struct FixedSteps {
    long long du, dv, u0, v0;
};

FixedSteps fixed_steps(const AffineRun& r, long long first) {
    return {std::llround(r.a * kFixedOne), std::llround(r.c * kFixedOne),
            std::llround((r.a * double(first) + r.row_u) * kFixedOne),
            std::llround((r.c * double(first) + r.row_v) * kFixedOne)};
}

[[gnu::noinline]] void sample_run_fixed(COLORREF* out, long long first, long long last,
                                        const AffineRun& r) {
    const FixedSteps f = fixed_steps(r, first);
    long long u = f.u0, v = f.v0;
    const long long last_col = r.src_w - 1, last_row = r.src_h - 1;
    for (long long px = first; px < last; ++px, u += f.du, v += f.dv) {
        const long long col = std::clamp(u >> 32, 0LL, last_col);
        const long long row = std::clamp(v >> 32, 0LL, last_row);
        const COLORREF sample = r.src_origin[std::size_t(row) * r.stride + std::size_t(col)];
        if (sample != r.key) out[px] = sample;
    }
}

struct Scale {
    double x, y, col_limit, row_limit;
};

// A stretch: the source pixel under device pixel px of the row.
inline COLORREF scaled_sample(const AffineRun& r, const Scale& s, long long px) {
    const int col = int(std::clamp((r.a * double(px) + r.row_u) * s.x, 0.0, s.col_limit));
    const int row = int(std::clamp((r.c * double(px) + r.row_v) * s.y, 0.0, s.row_limit));
    return r.src_origin[std::size_t(row) * r.stride + std::size_t(col)];
}

[[gnu::noinline]] void sample_run_scaled(COLORREF* out, long long first, long long last,
                                         const AffineRun& r, const Scale& s) {
    for (long long px = first; px < last; ++px) {
        const COLORREF v = scaled_sample(r, s, px);
        if (v != r.key) out[px] = v;
    }
}

// The same samples at chosen pixels of the run only: the fixed-point steps are
// counted from the run's first pixel, exactly as the whole run takes them.
[[gnu::noinline]] void sample_run_at(COLORREF* out, const int* cols, int n, long long first,
                                     long long last, const AffineRun& r, const Scale* s) {
    const FixedSteps f = fixed_steps(r, first);
    const long long last_col = r.src_w - 1, last_row = r.src_h - 1;
    for (int k = 0; k < n; ++k) {
        const long long px = cols[k];
        if (px < first || px >= last) continue;
        COLORREF sample;
        if (s) {
            sample = scaled_sample(r, *s, px);
        } else {
            const long long col = std::clamp((f.u0 + (px - first) * f.du) >> 32, 0LL, last_col);
            const long long row = std::clamp((f.v0 + (px - first) * f.dv) >> 32, 0LL, last_row);
            sample = r.src_origin[std::size_t(row) * r.stride + std::size_t(col)];
        }
        if (sample != r.key) out[k] = sample;
    }
}

// What a general transform asks of every copy: the inverse's steps, and for
// a stretch how logical offsets scale to source pixels.
struct AffineCopy {
    AffineRun run;
    bool same_size;
    Scale scale;
};

AffineCopy affine_copy(int w, int h, const SourceRect& s, const detail::InverseMap& inv,
                       COLORREF key) {
    AffineCopy copy{};
    copy.run = {s.bitmap->rows(s.y, s.y + s.h) + s.x, std::size_t(s.bitmap->width()), s.w, s.h,
                inv.a, inv.c, 0, 0, key};
    copy.same_size = s.w == w && s.h == h;
    // Just below the source's width and height: truncation then stays inside.
    copy.scale = {double(s.w) / w, double(s.h) / h, std::nextafter(double(s.w), 0.0),
                  std::nextafter(double(s.h), 0.0)};
    return copy;
}

// Through a general transform, row by row.
void copy_affine(Bitmap& dst, int x, int y, int w, int h, const SourceRect& s,
                 const detail::InverseMap& inv, COLORREF key) {
    AffineCopy copy = affine_copy(w, h, s, inv, key);
    for (int py = 0; py < dst.height(); ++py) {
        RowRun run;
        if (!affine_row_run(py, dst.width(), x, y, w, h, inv, run)) continue;
        // Every pixel of the run passed the test, so u and v lie in the rectangle;
        // the clamps (before conversion) only guard the last bit of rounding.
        copy.run.row_u = run.row_u;
        copy.run.row_v = run.row_v;
        COLORREF* out = dst.row(py);
        if (copy.same_size)
            sample_run_fixed(out, run.first, run.last, copy.run);
        else
            sample_run_scaled(out, run.first, run.last, copy.run, copy.scale);
    }
}

// The copy's pixels at columns cols[0..n) of device row py, into out[0..n).
void sample_affine(int width, int py, const int* cols, int n, COLORREF* out, int x, int y, int w,
                   int h, const SourceRect& s, const detail::InverseMap& inv, COLORREF key) {
    RowRun run;
    if (!affine_row_run(py, width, x, y, w, h, inv, run)) return;
    AffineCopy copy = affine_copy(w, h, s, inv, key);
    copy.run.row_u = run.row_u;
    copy.run.row_v = run.row_v;
    sample_run_at(out, cols, n, run.first, run.last, copy.run,
                  copy.same_size ? nullptr : &copy.scale);
}

// The same on whole pixels: device pixel (px, py) of the rectangle at (x, y)
// takes the source pixel under the centre of its step, as copy_axis_aligned.
void sample_axis_aligned(int width, int height, int py, const int* cols, int n, COLORREF* out,
                         long long x, long long y, int w, int h, const SourceRect& s,
                         COLORREF key) {
    if (py < std::max(0LL, y) || py >= std::min<long long>(height, y + h)) return;
    const COLORREF* src =
        s.bitmap->rows(s.y, s.y + s.h) + s.x +
        std::size_t(StepMap(py - y, h, s.h).value()) * std::size_t(s.bitmap->width());
    const long long x0 = std::max(0LL, x), x1 = std::min<long long>(width, x + w);
    for (int k = 0; k < n; ++k) {
        const long long px = cols[k];
        if (px < x0 || px >= x1) continue;
        const COLORREF c = src[StepMap(px - x, w, s.w).value()];
        if (c != key) out[k] = c;
    }
}

// Checks a copy's arguments and finds its bitmaps and transform.
struct Copy {
    Bitmap* target;
    SourceRect source;
    XFORM xform;
    detail::InverseMap inverse;
};

bool prepare_copy(HDC dst, int w, int h, HDC src, int sx, int sy, int sw, int sh, Copy& copy) {
    detail::DeviceContext* d = detail::context_of(dst);
    detail::DeviceContext* s = detail::context_of(src);
    if (!d || !s || !d->target || !s->target) return false;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    const Bitmap& source = *s->target;
    if (sx < 0 || sy < 0 || (long long)sx + sw > source.width() ||
        (long long)sy + sh > source.height())
        return false;
    copy.xform = d->effective_xform();
    if (!detail::invert(copy.xform, copy.inverse)) return false;
    copy.target = d->target;
    copy.source = {&source, sx, sy, sw, sh};
    return true;
}

} // namespace

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    COLORREF key) {
    Copy c;
    if (!prepare_copy(dst, w, h, src, sx, sy, sw, sh, c)) return FALSE;
    detail::note_drawn(*detail::context_of(dst), c.xform,
                       {x, y, int(std::min<long long>(INT32_MAX, (long long)x + w)),
                        int(std::min<long long>(INT32_MAX, (long long)y + h))});
    Bitmap& target = *c.target;
    SourceRect rect = c.source;
    Bitmap copy;
    if (rect.bitmap == &target) {
        // Reading and writing one bitmap: sample from a copy taken first.
        copy = Bitmap(sw, sh);
        copy.blit(target, {sx, sy, sx + sw, sy + sh}, 0, 0);
        rect = {&copy, 0, 0, sw, sh};
    }

    int tx = 0, ty = 0;
    if (detail::is_integer_translation(c.xform, tx, ty))
        copy_axis_aligned(target, (long long)x + tx, (long long)y + ty, w, h, rect, key);
    else
        copy_affine(target, x, y, w, h, rect, c.inverse, key);
    return TRUE;
}

BOOL transparent_blt_columns(HDC dst, int row, std::span<const int> cols, std::span<COLORREF> out,
                             int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                             COLORREF key) {
    Copy c;
    if (cols.size() != out.size() || cols.size() > std::size_t(INT32_MAX) ||
        !prepare_copy(dst, w, h, src, sx, sy, sw, sh, c))
        return FALSE;
    // The target is never written, so it may be the source as well.
    const int width = c.target->width(), height = c.target->height();
    const int n = int(cols.size());
    if (row < 0 || row >= height) return TRUE;
    int tx = 0, ty = 0;
    if (detail::is_integer_translation(c.xform, tx, ty))
        sample_axis_aligned(width, height, row, cols.data(), n, out.data(), (long long)x + tx,
                            (long long)y + ty, w, h, c.source, key);
    else
        sample_affine(width, row, cols.data(), n, out.data(), x, y, w, h, c.source, c.inverse, key);
    return TRUE;
}

} // namespace gfx
