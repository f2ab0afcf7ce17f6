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
#include <cstddef>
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

// Writes over dst[k] the pixel of src that picks[k] names, unless the pixel is
// a key; every offset names a pixel of the source. Four at a time, which
// halves the loop's own work.
[[gnu::noinline]] void copy_run_picked(COLORREF* __restrict dst,
                                       const std::int32_t* __restrict picks, long long n,
                                       const COLORREF* __restrict src, COLORREF key,
                                       COLORREF key2) {
    const auto put = [&](long long k) {
        const COLORREF c = src[std::uint32_t(picks[k])];
        if (c != key && c != key2) dst[k] = c;
    };
    long long k = 0;
    for (; k + 4 <= n; k += 4) {
        put(k);
        put(k + 1);
        put(k + 2);
        put(k + 3);
    }
    for (; k < n; ++k)
        put(k);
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

// A stretch: where in the source rectangle (row * stride + column) device
// pixel px of the row samples.
inline std::size_t scaled_index(const AffineRun& r, const Scale& s, long long px) {
    const int col = int(std::clamp((r.a * double(px) + r.row_u) * s.x, 0.0, s.col_limit));
    const int row = int(std::clamp((r.c * double(px) + r.row_v) * s.y, 0.0, s.row_limit));
    return std::size_t(row) * r.stride + std::size_t(col);
}

[[gnu::noinline]] void sample_run_scaled(COLORREF* out, long long first, long long last,
                                         const AffineRun& r, const Scale& s) {
    for (long long px = first; px < last; ++px) {
        const COLORREF v = r.src_origin[scaled_index(r, s, px)];
        if (v != r.key) out[px] = v;
    }
}

// The columns of a grid, sorted, with px * du and px * dv for each column px
// in wrapping arithmetic: a run's u at px, u0 + (px - first) * du, is then the
// same number as (u0 - first * du) + px * du, with one addition per pixel.
struct SortedColumns {
    std::vector<std::uint64_t> u, v;
};

// Where the same samples lie at chosen pixels of the run only (the columns
// in increasing order), as offsets from `origin`; -1 off the run. The
// fixed-point steps are counted from the run's first pixel, exactly as the
// whole run takes them. `where` is where the run's columns lie.
[[gnu::noinline]] void sources_of_run_fixed(std::int32_t* out, const int* cols, int n,
                                            const SortedColumns& sorted, long long first,
                                            long long last, const AffineRun& r,
                                            std::ptrdiff_t origin, PickedRun& where) {
    const FixedSteps f = fixed_steps(r, first);
    const long long last_col = r.src_w - 1, last_row = r.src_h - 1;
    const std::ptrdiff_t stride = std::ptrdiff_t(r.stride);
    const auto col_at = [&](long long px) { return (f.u0 + (px - first) * f.du) >> 32; };
    const auto row_at = [&](long long px) { return (f.v0 + (px - first) * f.dv) >> 32; };
    // The columns on the run lie together. u and v are linear in px, and
    // so is every sample's column and row between those of the two ends:
    // when the ends lie inside the rectangle, the clamps change nothing.
    const int* on = std::lower_bound(cols, cols + n, first);
    const int* off = std::lower_bound(on, cols + n, last);
    std::fill(out, out + (on - cols), -1);
    std::fill(out + (off - cols), out + n, -1);
    where = {int(on - cols), int(off - cols)};
    if (on == off) return;
    const long long c0 = col_at(*on), c1 = col_at(off[-1]);
    const long long r0 = row_at(*on), r1 = row_at(off[-1]);
    const auto inside = [](long long v, long long limit) { return v >= 0 && v <= limit; };
    if (inside(c0, last_col) && inside(c1, last_col) && inside(r0, last_row) &&
        inside(r1, last_row)) {
        const std::uint64_t base_u =
            std::uint64_t(f.u0) - std::uint64_t(first) * std::uint64_t(f.du);
        const std::uint64_t base_v =
            std::uint64_t(f.v0) - std::uint64_t(first) * std::uint64_t(f.dv);
        const std::uint64_t* step_u = sorted.u.data();
        const std::uint64_t* step_v = sorted.v.data();
        // Inside, u and v are not negative and every offset is below 2^26:
        // unsigned 32-bit arithmetic gives the same numbers, several at a time.
        const std::uint32_t stride32 = std::uint32_t(stride), origin32 = std::uint32_t(origin);
        for (std::ptrdiff_t k = on - cols; k < off - cols; ++k) {
            const std::uint32_t col = std::uint32_t((base_u + step_u[k]) >> 32);
            const std::uint32_t row = std::uint32_t((base_v + step_v[k]) >> 32);
            out[k] = std::int32_t(origin32 + row * stride32 + col);
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        const long long px = cols[k];
        if (px < first || px >= last) {
            out[k] = -1;
            continue;
        }
        const long long col = std::clamp(col_at(px), 0LL, last_col);
        const long long row = std::clamp(row_at(px), 0LL, last_row);
        out[k] = std::int32_t(origin + row * stride + col);
    }
}

[[gnu::noinline]] void sources_of_run_scaled(std::int32_t* out, const int* cols, int n,
                                             long long first, long long last, const AffineRun& r,
                                             const Scale& s, std::ptrdiff_t origin) {
    for (int k = 0; k < n; ++k) {
        const long long px = cols[k];
        out[k] = px < first || px >= last
                     ? -1
                     : std::int32_t(origin + std::ptrdiff_t(scaled_index(r, s, px)));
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

// The columns of cols[0..n), in increasing order, from first to last - 1.
PickedRun columns_within(const int* cols, int n, long long first, long long last) {
    const int* on = std::lower_bound(cols, cols + n, first);
    const int* off = std::lower_bound(on, cols + n, last);
    return {int(on - cols), int(off - cols)};
}

// Where the copy samples at columns cols[0..n) (in increasing order) of
// device row py, into out[0..n), and where those offsets lie.
void sources_affine(int width, int py, const int* cols, int n, const SortedColumns& sorted,
                    std::int32_t* out, PickedRun& where, int x, int y, int w, int h,
                    AffineCopy copy, const detail::InverseMap& inv, std::ptrdiff_t origin) {
    RowRun run;
    if (!affine_row_run(py, width, x, y, w, h, inv, run)) {
        std::fill(out, out + n, -1);
        where = {};
        return;
    }
    copy.run.row_u = run.row_u;
    copy.run.row_v = run.row_v;
    if (copy.same_size) {
        sources_of_run_fixed(out, cols, n, sorted, run.first, run.last, copy.run, origin, where);
        return;
    }
    sources_of_run_scaled(out, cols, n, run.first, run.last, copy.run, copy.scale, origin);
    where = columns_within(cols, n, run.first, run.last);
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

namespace {

// transparent_blt_sources, for columns in increasing order: the offsets, and
// where each row's lie.
BOOL sources_of_copy(HDC dst, std::span<const int> rows, std::span<const int> cols,
                     std::span<std::int32_t> out, PickedRun* runs, int x, int y, int w, int h,
                     HDC src, int sx, int sy, int sw, int sh) {
    if (cols.size() > std::size_t(INT32_MAX) ||
        (cols.empty() ? !out.empty()
                      : out.size() / cols.size() != rows.size() || out.size() % cols.size() != 0))
        return FALSE;
    Copy c;
    if (!prepare_copy(dst, w, h, src, sx, sy, sw, sh, c)) return FALSE;
    if (cols.empty()) {
        std::fill(runs, runs + rows.size(), PickedRun{});
        return TRUE;
    }
    // The target is never written, so it may be the source as well.
    const int width = c.target->width(), height = c.target->height();
    const int n = int(cols.size());
    const std::ptrdiff_t stride = c.source.bitmap->width();
    const std::ptrdiff_t origin = sy * stride + sx;
    int tx = 0, ty = 0;
    if (detail::is_integer_translation(c.xform, tx, ty)) {
        // On whole pixels: device pixel (px, py) of the rectangle at (x, y)
        // takes the source pixel under the centre of its step, as
        // copy_axis_aligned does. Every row takes the same columns.
        const long long left = (long long)x + tx, top = (long long)y + ty;
        const long long x0 = std::max(0LL, left), x1 = std::min<long long>(width, left + w);
        const long long y0 = std::max(0LL, top), y1 = std::min<long long>(height, top + h);
        static thread_local std::vector<std::int32_t> columns;
        columns.resize(std::size_t(n));
        for (int k = 0; k < n; ++k) {
            const long long px = cols[std::size_t(k)];
            columns[std::size_t(k)] = px < x0 || px >= x1 ? -1 : StepMap(px - left, w, sw).value();
        }
        const PickedRun within = columns_within(cols.data(), n, x0, x1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const long long py = rows[i];
            std::int32_t* o = out.data() + i * std::size_t(n);
            if (py < y0 || py >= y1) {
                std::fill(o, o + n, -1);
                runs[i] = {};
                continue;
            }
            runs[i] = within;
            const std::ptrdiff_t row = origin + StepMap(py - top, h, sh).value() * stride;
            for (int k = 0; k < n; ++k)
                o[k] =
                    columns[std::size_t(k)] < 0 ? -1 : std::int32_t(row + columns[std::size_t(k)]);
        }
        return TRUE;
    }
    const AffineCopy copy = affine_copy(w, h, c.source, c.inverse, 0);
    static thread_local SortedColumns sorted;
    if (copy.same_size) {
        const FixedSteps f = fixed_steps(copy.run, 0);
        sorted.u.resize(std::size_t(n));
        sorted.v.resize(std::size_t(n));
        for (int k = 0; k < n; ++k) {
            sorted.u[std::size_t(k)] = std::uint64_t(cols[std::size_t(k)]) * std::uint64_t(f.du);
            sorted.v[std::size_t(k)] = std::uint64_t(cols[std::size_t(k)]) * std::uint64_t(f.dv);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::int32_t* o = out.data() + i * std::size_t(n);
        PickedRun* where = runs + i;
        if (rows[i] >= 0 && rows[i] < height) {
            sources_affine(width, rows[i], cols.data(), n, sorted, o, *where, x, y, w, h, copy,
                           c.inverse, origin);
        } else {
            std::fill(o, o + n, -1);
            *where = {};
        }
    }
    return TRUE;
}

} // namespace

BOOL transparent_blt_sources(HDC dst, std::span<const int> rows, std::span<const int> cols,
                             std::span<std::int32_t> out, std::span<PickedRun> runs, int x, int y,
                             int w, int h, HDC src, int sx, int sy, int sw, int sh) {
    if (runs.size() != rows.size() || !std::is_sorted(cols.begin(), cols.end())) return FALSE;
    return sources_of_copy(dst, rows, cols, out, runs.data(), x, y, w, h, src, sx, sy, sw, sh);
}

namespace {

BOOL picked_copy(HDC dst, int x, int y, int w, int h, HDC src, std::span<const std::int32_t> picks,
                 const PickedRun* runs, COLORREF key, COLORREF key2) {
    detail::DeviceContext* d = detail::context_of(dst);
    detail::DeviceContext* s = detail::context_of(src);
    if (!d || !s || !d->target || !s->target || w <= 0 || h <= 0 ||
        picks.size() != std::size_t(w) * std::size_t(h))
        return FALSE;
    const XFORM xform = d->effective_xform();
    detail::InverseMap inverse;
    if (!detail::invert(xform, inverse)) return FALSE;
    const Bitmap& source = *s->target;
    const COLORREF* pixels = source.rows(0, source.height());

    Bitmap& target = *d->target;
    int tx = 0, ty = 0;
    if (detail::is_integer_translation(xform, tx, ty) && &target != &source) {
        detail::note_drawn(*d, xform,
                           {x, y, int(std::min<long long>(INT32_MAX, (long long)x + w)),
                            int(std::min<long long>(INT32_MAX, (long long)y + h))});
        const long long left = (long long)x + tx, top = (long long)y + ty;
        const long long x0 = std::max(0LL, left),
                        x1 = std::min<long long>(target.width(), left + w);
        const long long y0 = std::max(0LL, top), y1 = std::min<long long>(target.height(), top + h);
        for (long long py = y0; py < y1; ++py) {
            const std::int32_t* from = picks.data() + std::size_t(py - top) * std::size_t(w);
            COLORREF* out = target.row(int(py));
            const PickedRun& run = runs[py - top];
            const long long first = std::max(x0, left + run.first);
            const long long last = std::min(x1, left + run.last);
            if (first < last)
                copy_run_picked(out + first, from + (first - left), last - first, pixels, key,
                                key2);
        }
        return TRUE;
    }
    // Through any other transform, or onto the source itself: the picture is
    // made first, the keys and the pixels picked from nowhere as `key`.
    Bitmap picture(w, h);
    if (picture.empty()) return FALSE;
    picture.fill(key);
    for (int py = 0; py < h; ++py) {
        const std::int32_t* from = picks.data() + std::size_t(py) * std::size_t(w);
        if (runs[py].first < runs[py].last)
            copy_run_picked(picture.row(py) + runs[py].first, from + runs[py].first,
                            runs[py].last - runs[py].first, pixels, key, key2);
    }
    const HDC from = create_dc(&picture);
    const BOOL drawn = TransparentBlt(dst, x, y, w, h, from, 0, 0, w, h, key);
    release_dc(from);
    return drawn;
}

} // namespace

BOOL transparent_blt_picked(HDC dst, int x, int y, int w, int h, HDC src,
                            std::span<const std::int32_t> picks, std::span<const PickedRun> runs,
                            COLORREF key, COLORREF key2) {
    if (h <= 0 || runs.size() != std::size_t(h)) return FALSE;
    for (const PickedRun& run : runs)
        if (run.first < 0 || run.last > w) return FALSE;
    return picked_copy(dst, x, y, w, h, src, picks, runs.data(), key, key2);
}

} // namespace gfx
