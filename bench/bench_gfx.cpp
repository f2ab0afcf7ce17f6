// The drawing layer side by side with pixman doing the same work. On a shared,
// noisy machine an absolute time says little; the ratio of two times taken in
// the same run, repetitions interleaved, says how we stand.
//
// Each pair is named "<work>/ours" and "<work>/pixman"; the table at the end
// gives our median time over pixman's (below 1.0: we are faster).

#include "platform/gfx/gdi.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace gfx;

// The keys given to TransparentBlt, which skips source pixels of that colour. Magenta also fills
// each destination before the first copy.
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// --- regions ---------------------------------------------------------------------

// Two overlapping 140-pixel ellipses, as the phase code combines them.
const Region& ellipse_a() {
    // Built on the first call and kept for the whole run, so making the ellipse stays out of the
    // timed loops.
    static const Region r = Region::ellipse(0, 0, 140, 140);
    return r;
}
const Region& ellipse_b() {
    static const Region r = Region::ellipse(30, 10, 170, 150);
    return r;
}

// The same pixels as a pixman region, built once from our spans.
struct PixmanRegion {
    pixman_region32_t region;
    explicit PixmanRegion(const Region& r) {
        std::vector<pixman_box32_t> boxes;
        r.for_each_span([&](int top, int bottom, int left, int right) {
            // A span arrives as top, bottom, left, right, but a pixman box is x1, y1, x2, y2,
            // hence the reordering. pixman copies the boxes, so the vector may die with the
            // constructor.
            boxes.push_back({left, top, right, bottom});
        });
        pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    }
    // An empty but initialised region, for use as an output: pixman needs its destination valid,
    // because it may reuse or free the storage already there.
    PixmanRegion() { pixman_region32_init(&region); }
    ~PixmanRegion() { pixman_region32_fini(&region); }
    // A memberwise copy could share pixman's box storage, which both destructors would then free.
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;
};

void union_ours(benchmark::State& state) {
    const Region& a = ellipse_a();
    const Region& b = ellipse_b();
    for (auto _ : state) {
        // The result is made and destroyed inside the loop, so both costs are part of the measured
        // time.
        Region r = a.united(b);
        benchmark::DoNotOptimize(r);
    }
}

void union_pixman(benchmark::State& state) {
    // The ellipses are converted before timing starts, and one output region serves the whole
    // loop, each union replacing the last.
    PixmanRegion a(ellipse_a()), b(ellipse_b()), out;
    for (auto _ : state) {
        pixman_region32_union(&out.region, &a.region, &b.region);
        benchmark::DoNotOptimize(out.region);
    }
}

void difference_ours(benchmark::State& state) {
    const Region& a = ellipse_a();
    const Region& b = ellipse_b();
    for (auto _ : state) {
        // Order matters, unlike for the union: both sides compute a minus b, the part of the first
        // ellipse outside the second.
        Region r = a.subtracted(b);
        benchmark::DoNotOptimize(r);
    }
}

void difference_pixman(benchmark::State& state) {
    PixmanRegion a(ellipse_a()), b(ellipse_b()), out;
    for (auto _ : state) {
        pixman_region32_subtract(&out.region, &a.region, &b.region);
        benchmark::DoNotOptimize(out.region);
    }
}

// --- copies ------------------------------------------------------------------------

// A picture with a different colour in every pixel and no key colour.
Bitmap picture(int w, int h) {
    // The blue argument is masked to at most 127 while both key colours have blue 255, so a keyed
    // copy has no source pixel to skip.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.set_pixel(x, y, RGB(x * 7 + y, y * 3 + x, (x ^ y) & 0x7F));
    return b;
}

// The image borrows the bitmap's pixels, so the bitmap must outlive it; the caller releases the
// image with pixman_image_unref. The stride is in bytes: 140 pixels of four bytes give 560.
pixman_image_t* wrap(Bitmap& b) {
    // Our pixels are 0x00BBGGRR, which pixman calls x8b8g8r8: no conversion.
    return pixman_image_create_bits(PIXMAN_x8b8g8r8, b.width(), b.height(), b.pixels().data(),
                                    b.width() * int(sizeof(COLORREF)));
}

// Destination point p maps to source point m * p; pixman samples at pixel centres too.
void set_transform(pixman_image_t* image, const double m[6]) {
    // m holds the top two rows of the matrix, row by row. Zero initialisation and the 1 in the
    // corner make the bottom row 0, 0, 1, which keeps the mapping affine.
    pixman_f_transform_t f{};
    f.m[0][0] = m[0], f.m[0][1] = m[1], f.m[0][2] = m[2];
    f.m[1][0] = m[3], f.m[1][1] = m[4], f.m[1][2] = m[5];
    f.m[2][2] = 1;
    pixman_transform_t t;
    // pixman keeps transforms in 16.16 fixed point, so a factor such as cos 30 is rounded here.
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(image, &t);
    // Nearest filtering takes one source pixel for each destination pixel, without blending.
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
}

constexpr int kAngle = 30;

XFORM rotation(int angle) {
    // With t the angle, x' = x cos t + y sin t + 70 and y' = -x sin t + y cos t + 70. At 30
    // degrees (70, 0) lands near (130.6, 35): a counter-clockwise turn with y pointing down, the
    // origin going to (70, 70).
    const double theta = angle * 3.14159265358979 / 180;
    return {float(std::cos(-theta)),
            float(std::sin(-theta)),
            float(-std::sin(-theta)),
            float(std::cos(-theta)),
            70.0f,
            70.0f};
}

void rotate_ours(benchmark::State& state) {
    Bitmap src = picture(140, 140);
    Bitmap dst(140, 140, kMagenta);
    const HDC s = create_dc(&src), d = create_dc(&dst);
    // GDI accepts a world transform only in advanced mode, so this call has to come before
    // SetWorldTransform.
    SetGraphicsMode(d, GM_ADVANCED);
    const XFORM xf = rotation(kAngle);
    SetWorldTransform(d, &xf);
    for (auto _ : state) {
        // Drawing from -70 to 70 puts the picture's centre on the logical origin, which the
        // transform then carries to the middle of the destination.
        TransparentBlt(d, -70, -70, 140, 140, s, 0, 0, 140, 140, kCyan);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    release_dc(s);
    release_dc(d);
}

void rotate_pixman(benchmark::State& state) {
    Bitmap src = picture(140, 140);
    Bitmap dst(140, 140, kMagenta);
    pixman_image_t* s = wrap(src);
    pixman_image_t* d = wrap(dst);
    // Source = R^-1 (dest - centre) + centre, the inverse of our turn about (70, 70).
    const XFORM xf = rotation(kAngle);
    const double c = xf.eM11, sn = xf.eM21; // cos t, sin t
    // At 30 degrees the offsets are about 44.38 and -25.62. Destination (70, 70) gives 60.62 - 35
    // + 44.38 = 70 and 35 + 60.62 - 25.62 = 70, so the centre stays fixed.
    const double m[6] = {c, -sn, 70 - 70 * c + 70 * sn, sn, c, 70 - 70 * sn - 70 * c};
    set_transform(s, m);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 140, 140);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}

void shrink_ours(benchmark::State& state) {
    Bitmap src = picture(140, 140);
    Bitmap dst(40, 40, kMagenta);
    const HDC s = create_dc(&src), d = create_dc(&dst);
    for (auto _ : state) {
        TransparentBlt(d, 0, 0, 40, 40, s, 0, 0, 140, 140, kMagenta);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    release_dc(s);
    release_dc(d);
}

void shrink_pixman(benchmark::State& state) {
    Bitmap src = picture(140, 140);
    Bitmap dst(40, 40, kMagenta);
    pixman_image_t* s = wrap(src);
    pixman_image_t* d = wrap(dst);
    // 140 / 40 = 3.5 source pixels per destination pixel. Pixel 0 has its centre at 0.5 and
    // samples 1.75, source pixel 1; pixel 1 samples 5.25, source pixel 5. The fractions alternate
    // between .75 and .25, so no sample falls on a pixel edge.
    const double m[6] = {3.5, 0, 0, 0, 3.5, 0};
    set_transform(s, m);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 40, 40);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// Before timing anything, make sure both sides really do the same work.
bool same_results() {
    bool ok = true;
    // A mismatch is recorded without stopping, so one run names each check that differs.
    auto check = [&](const char* what, bool same) {
        if (!same) {
            std::fprintf(stderr, "bench_gfx: %s differs between us and pixman\n", what);
            ok = false;
        }
    };
    // Rebuilds one of our regions box by box, so that our own == does the comparison. The box
    // array still belongs to the pixman region and must not be freed.
    auto region_from = [](const pixman_region32_t& r) {
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&r, &n);
        Region out;
        for (int i = 0; i < n; ++i)
            out = out.united(Region::rect(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2));
        return out;
    };
    PixmanRegion a(ellipse_a()), b(ellipse_b()), out;
    pixman_region32_union(&out.region, &a.region, &b.region);
    check("union", region_from(out.region) == ellipse_a().united(ellipse_b()));
    pixman_region32_subtract(&out.region, &a.region, &b.region);
    check("difference", region_from(out.region) == ellipse_a().subtracted(ellipse_b()));

    Bitmap src = picture(140, 140);
    // Both start out magenta, a colour the source lacks, so a pixel written by only one side shows
    // up as a difference.
    Bitmap ours(40, 40, kMagenta), theirs(40, 40, kMagenta);
    const HDC s = create_dc(&src), d = create_dc(&ours);
    TransparentBlt(d, 0, 0, 40, 40, s, 0, 0, 140, 140, kMagenta);
    pixman_image_t* ps = wrap(src);
    pixman_image_t* pd = wrap(theirs);
    const double m[6] = {3.5, 0, 0, 0, 3.5, 0};
    set_transform(ps, m);
    pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, 40, 40);
    check("shrink", ours == theirs);
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    release_dc(s);
    release_dc(d);
    return ok;
}

// Collects each benchmark's repetitions and shows only their medians as it goes.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Each repetition is stored under the bare function name, such as union/ours, which is
            // the key print_ratios looks up.
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            // Of the aggregates only the median is shown; a single run is shown only when it was
            // not repeated, since it then has no median.
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                  : run.repetitions <= 1)
                shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    // Returns false when some ratio is above 1.
    bool print_ratios() const {
        std::printf("\n%-12s %14s %14s %8s\n", "work", "ours (ns)", "pixman (ns)", "ratio");
        bool all_below = true;
        for (const char* work : {"union", "difference", "rotate30", "shrink"}) {
            const double ours = median(std::string(work) + "/ours");
            const double theirs = median(std::string(work) + "/pixman");
            // A median of 0 means no times were collected, for instance because a filter left that
            // benchmark out. The pair is then skipped and does not affect the result.
            if (ours <= 0 || theirs <= 0) continue;
            const double ratio = ours / theirs;
            all_below = all_below && ratio <= 1.0;
            std::printf("%-12s %14.0f %14.0f %8.2f\n", work, ours, theirs, ratio);
        }
        std::printf("(ratio = our median CPU time / pixman's; below 1.00 we are faster)\n");
        return all_below;
    }

  private:
    double median(const std::string& name) const {
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return 0;
        // Sorting works on a copy, as the method is const and the stored times keep their order.
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        // Nine times give index 4, the true middle; an even count gives the upper of the two
        // middle values, index 2 of four.
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv) {
    // Runs before the library is initialised; a mismatch ends the program with status 1 and no
    // timings.
    if (!same_results()) return 1;
    using Fn = void (*)(benchmark::State&);
    // The part before the slash must match the list in print_ratios, and the suffixes must stay
    // "ours" and "pixman", or the pair drops out of the table. The 30 in rotate30 repeats kAngle
    // by hand.
    for (auto [name, fn] : {std::pair<const char*, Fn>{"union/ours", union_ours},
                            {"union/pixman", union_pixman},
                            {"difference/ours", difference_ours},
                            {"difference/pixman", difference_pixman},
                            {"rotate30/ours", rotate_ours},
                            {"rotate30/pixman", rotate_pixman},
                            {"shrink/ours", shrink_ours},
                            {"shrink/pixman", shrink_pixman}}) {
        // Nanoseconds here are what the headings of the ratio table state; the reporter stores
        // times in the benchmark's own unit.
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(9)
            ->MinTime(0.05);
    }
    // Repetitions of all benchmarks run in a shuffled order, so a burst of load
    // from elsewhere falls on both sides of a pair alike.
    std::vector<char*> args(argv, argv + argc);
    // Initialize takes mutable char pointers, so the flag lives in a named string. Being last, it
    // overrides the same flag given on the command line.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
