// Key-colour copies: one to one, stretched, and turned through a world transform.

#include "pixels.h"
#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace gfx {
namespace {

using test::is_numbered;
using test::numbered_bitmap;
using test::numbered_x;
using test::numbered_y;

// The transparent key in the plain copies: source pixels of this colour are not drawn.
constexpr COLORREF kCyan = RGB(0, 255, 255);
// The ground that targets are filled with beforehand, so a pixel the copy left alone can be
// recognised. In the chained copy it serves as the second key.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Keeps a bitmap together with a device context that draws on it. The context is created from the
// address of the member, so a copied Surface would point at the other one's bitmap and release the
// same context twice; copying is therefore deleted.
struct Surface {
    Bitmap bitmap;
    HDC dc;
    // The bitmap is declared before dc and so is built first, which the call to create_dc relies
    // on.
    explicit Surface(Bitmap b) : bitmap(std::move(b)), dc(create_dc(&bitmap)) {}
    // The destructor body runs before the members are destroyed, so the context goes while its
    // bitmap still exists.
    ~Surface() { release_dc(dc); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// The turn the disc rotator asks for: angle in whole degrees, counter-clockwise.
XFORM rotation(int angle) {
    const double theta = angle * 3.14159265358979 / 180;
    // The y axis points down, so the negated angle is what turns counter-clockwise on screen. At
    // 90 degrees a point (x, y) goes to (y + 70, 70 - x): the right edge, x = 70, lands on row 0.
    // The last two values move the origin to the middle of a 140 x 140 target.
    return {float(std::cos(-theta)),
            float(std::sin(-theta)),
            float(-std::sin(-theta)),
            float(std::cos(-theta)),
            70.0f,
            70.0f};
}

// Draws the picture turned about its centre on a magenta ground. The copy's rectangle starts at
// -70, -70, which puts the picture's centre on the origin that the transform rotates about and
// then shifts to 70, 70. Cyan source pixels leave the ground visible.
Bitmap rotated(const Bitmap& picture, int angle) {
    Surface src(picture);
    Surface dst(Bitmap(140, 140, kMagenta));
    // This comes before the transform because GDI accepts a world transform only in advanced mode.
    SetGraphicsMode(dst.dc, GM_ADVANCED);
    const XFORM xf = rotation(angle);
    EXPECT_TRUE(SetWorldTransform(dst.dc, &xf));
    EXPECT_TRUE(TransparentBlt(dst.dc, -70, -70, 140, 140, src.dc, 0, 0, 140, 140, kCyan));
    // Returns a copy, since dst and its context end with this function.
    return dst.bitmap;
}

TEST(TransparentBlt, KeyPixelsLeaveTheDestinationUntouched) {
    Bitmap mask(6, 1, kCyan);
    mask.set_pixel(1, 0, kMagenta);
    mask.set_pixel(4, 0, RGB(0, 0, 0));
    Surface src(mask);
    Surface dst(numbered_bitmap(6, 1));
    // Taken before the copy, to supply the colours expected at the four key positions.
    const Bitmap before = dst.bitmap;
    ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 6, 1, src.dc, 0, 0, 6, 1, kCyan));
    for (int x = 0; x < 6; ++x) {
        const COLORREF expected = x == 1 ? kMagenta : x == 4 ? RGB(0, 0, 0) : before.pixel(x, 0);
        EXPECT_EQ(dst.bitmap.pixel(x, 0), expected) << x;
    }
}

// Two key copies in a row act as a stencil. After the first, the dark picture is magenta inside
// the lit region and keeps its own colour elsewhere; the second skips the magenta, so the bright
// picture stays in the lit region and is covered by dark outside it. One inexact colour would
// break the second key match.
TEST(TransparentBlt, ChainOfKeyCopiesKeepsEveryColourExact) {
    // Mask (cyan key) over the dark picture, then that (magenta key) over the bright one.
    Bitmap mask(140, 140, kCyan);
    // An ellipse joined with the right half, so the rows have edges in different places.
    const Region lit = Region::ellipse(29, 0, 111, 140).united(Region::rect(70, 0, 140, 140));
    lit.for_each_span([&](int top, int bottom, int left, int right) {
        mask.fill_rect({left, top, right, bottom}, kMagenta);
    });
    Surface mask_surface(mask);
    Surface dark(Bitmap(140, 140, RGB(20, 20, 30)));
    Surface bright(numbered_bitmap(140, 140));
    // The second copy draws over bright, so its original colours are kept for the comparison.
    const Bitmap bright_picture = bright.bitmap;
    TransparentBlt(dark.dc, 0, 0, 140, 140, mask_surface.dc, 0, 0, 140, 140, kCyan);
    TransparentBlt(bright.dc, 0, 0, 140, 140, dark.dc, 0, 0, 140, 140, kMagenta);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            ASSERT_EQ(bright.bitmap.pixel(x, y),
                      lit.contains(x, y) ? bright_picture.pixel(x, y) : RGB(20, 20, 30))
                << x << "," << y;
}

// Destination pixel k of n over a source length m samples floor((k + 1/2) * m / n).
int sampled(int k, int n, int m) {
    // Adding the half samples at the pixel's centre instead of its left edge. With 40 pixels over
    // 140, pixel 3 takes floor(3.5 * 3.5) = 12, where its left edge would give 10.
    return int(std::floor((k + 0.5) * m / n));
}

TEST(TransparentBlt, ShrinkTakesTheSourcePixelUnderEachCentre) {
    Surface src(numbered_bitmap(140, 140));
    Surface dst(Bitmap(40, 40, kMagenta));
    // One source pixel that a destination pixel samples is made the key.
    const COLORREF key = src.bitmap.pixel(sampled(3, 40, 140), sampled(5, 40, 140));
    ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 40, 40, src.dc, 0, 0, 140, 140, key));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF expected =
                x == 3 && y == 5 ? kMagenta
                                 : src.bitmap.pixel(sampled(x, 40, 140), sampled(y, 40, 140));
            ASSERT_EQ(dst.bitmap.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(TransparentBlt, StretchIsClippedAndReadsOnlyTheSourceRect) {
    Surface src(numbered_bitmap(100, 60));
    Surface dst(Bitmap(30, 20, kMagenta));
    // The target rectangle hangs over the left and bottom edges, and the source rectangle lies
    // inside the bitmap. Sampling must still count from the unclipped corner: target column 0 is
    // step 7 of 25, which takes source column 10 + floor(7.5 * 2) = 25.
    ASSERT_TRUE(TransparentBlt(dst.dc, -7, 4, 25, 33, src.dc, 10, 20, 50, 11, kCyan));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // Steps from the rectangle's own corner, which lies off the target to the left.
            const int k = x + 7, j = y - 4;
            const bool inside = k >= 0 && k < 25 && j >= 0 && j < 33;
            const COLORREF expected =
                inside ? src.bitmap.pixel(10 + sampled(k, 25, 50), 20 + sampled(j, 33, 11))
                       : kMagenta;
            ASSERT_EQ(dst.bitmap.pixel(x, y), expected) << x << "," << y;
        }
}

// Source and target overlap, so copying in place from the top left would read pixels already
// replaced. Target (4, 2) needs the old pixel (2, 1), which the same copy overwrites with the old
// (0, 0).
TEST(TransparentBlt, SameBitmapReadsThePictureAsItWasBefore) {
    Surface s(numbered_bitmap(20, 20));
    const Bitmap before = s.bitmap;
    ASSERT_TRUE(TransparentBlt(s.dc, 2, 1, 10, 10, s.dc, 0, 0, 10, 10, kCyan));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool moved = x >= 2 && x < 12 && y >= 1 && y < 11;
            ASSERT_EQ(s.bitmap.pixel(x, y),
                      moved ? before.pixel(x - 2, y - 1) : before.pixel(x, y));
        }
}

// The arguments of one copy that must be refused. The name becomes part of the test's name.
struct BadCall {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
};
// googletest finds this overload by its name and argument types and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCopies : public ::testing::TestWithParam<BadCall> {};

// A refused copy must return false and also leave the target as it was, so the arguments have to
// be judged before the first pixel is written.
TEST_P(RefusedCopies, FailAndChangeNothing) {
    const BadCall& c = GetParam();
    Surface src(numbered_bitmap(16, 16));
    Surface dst(Bitmap(16, 16, kMagenta));
    EXPECT_FALSE(TransparentBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, kCyan));
    EXPECT_EQ(dst.bitmap, Bitmap(16, 16, kMagenta));
}

// The source is 16 x 16. Starting at column 9 with a width of 8 ends at 17, one too far. In the
// last row, 2147483647 + 8 doesn't fit an int, so a bounds check that adds the two as ints would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCopies,
    ::testing::Values(BadCall{"zero_width", 0, 0, 0, 8, 0, 0, 8, 8},
                      BadCall{"negative_height", 0, 0, 8, -8, 0, 0, 8, 8},
                      BadCall{"zero_source_width", 0, 0, 8, 8, 0, 0, 0, 8},
                      BadCall{"negative_source_height", 0, 0, 8, 8, 0, 0, 8, -1},
                      BadCall{"source_left_of_bitmap", 0, 0, 8, 8, -1, 0, 8, 8},
                      BadCall{"source_past_right", 0, 0, 8, 8, 9, 0, 8, 8},
                      BadCall{"source_past_bottom", 0, 0, 8, 8, 0, 0, 8, 17},
                      BadCall{"source_overflowing", 0, 0, 8, 8, 2147483647, 0, 8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransparentBlt, NonInvertibleTransformRefusesTheCopy) {
    Surface src(numbered_bitmap(16, 16));
    Surface dst(Bitmap(16, 16, kMagenta));
    SetGraphicsMode(dst.dc, GM_ADVANCED);
    // Sends all points to (8, 8). Its determinant is 0, so a target pixel can't be traced back to
    // the source. Setting it succeeds; it is the copy that fails.
    const XFORM flat{0, 0, 0, 0, 8, 8};
    ASSERT_TRUE(SetWorldTransform(dst.dc, &flat));
    EXPECT_FALSE(TransparentBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 16, 16, kCyan));
    EXPECT_EQ(dst.bitmap, Bitmap(16, 16, kMagenta));
    // Back in compatible mode the transform no longer applies.
    SetGraphicsMode(dst.dc, GM_COMPATIBLE);
    // The flat transform hasn't been replaced, only the mode, so success here shows that
    // compatible mode ignores it.
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 16, 16, kCyan));
    EXPECT_EQ(dst.bitmap, src.bitmap);
}

// The results of the copies are ignored, since such arguments may or may not be accepted. What
// counts is that the target holds just the ground colour or colours of the numbered source.
TEST(TransparentBlt, ExtremeArgumentsOnlyEverWriteSourcePixels) {
    // Includes scales near zero, scales and shears far beyond the int range, and shifts close to
    // its limits.
    const XFORM transforms[] = {{1, 0, 0, 1, 0, 0},           {0.866f, -0.5f, 0.5f, 0.866f, 8, 8},
                                {1e-30f, 0, 0, 1e-30f, 3, 3}, {1e30f, 0, 0, 1e30f, -1e30f, 0},
                                {1, 0, 1e20f, 1, 0, 0},       {-1, 0, 0, -1, 16.5f, 16.5f},
                                {1, 0, 0, 1, 2e9f, -2e9f}};
    struct Rect {
        int x, y, w, h;
    };
    // For some of these the right or bottom edge can't be formed as an int, such as INT_MAX +
    // INT_MAX; others lie wholly outside the target or are vastly wider than it.
    const Rect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {INT_MAX, 0, INT_MAX, 1},
                          {-5, -5, 1, 1},
                          {0, 0, INT_MAX, 3},
                          {-1000000, -3, 2000000, 9},
                          {3, 3, 1, 1}};
    Surface src(numbered_bitmap(16, 16));
    for (const XFORM& xf : transforms)
        for (const Rect& r : rects) {
            // A fresh target for each pair, so a stray pixel is reported against the transform and
            // rectangle that wrote it.
            Surface dst(Bitmap(16, 16, kMagenta));
            SetGraphicsMode(dst.dc, GM_ADVANCED);
            ASSERT_TRUE(SetWorldTransform(dst.dc, &xf));
            TransparentBlt(dst.dc, r.x, r.y, r.w, r.h, src.dc, 0, 0, 16, 16, kCyan);
            // Takes the last source column alone, where a sample rounded one to the right would
            // fall outside the bitmap.
            TransparentBlt(dst.dc, r.x, r.y, r.w, r.h, src.dc, 15, 0, 1, 16, kCyan);
            for (const COLORREF c : dst.bitmap.pixels())
                ASSERT_TRUE(c == kMagenta || is_numbered(c));
        }
}

// The sine of a full turn computed from a rounded pi is tiny but not exactly 0. The result must
// still match pixel for pixel, as the shear it causes is far too small to carry a pixel's centre
// into its neighbour.
TEST(Rotation, FullTurnsReproduceTheSourceExactly) {
    const Bitmap picture = numbered_bitmap(140, 140);
    for (int angle : {0, 360, -360, 720})
        EXPECT_EQ(rotated(picture, angle), picture) << angle;
}

// Where each destination pixel's source lies, for the quarter and half turns.
struct Quarter {
    // The angle, and two functions that give the source column and row for a target pixel. Lambdas
    // without captures convert to these plain function pointers.
    int angle;
    int (*source_x)(int px, int py);
    int (*source_y)(int px, int py);
};
void PrintTo(const Quarter& q, std::ostream* os) {
    *os << q.angle;
}

class QuarterTurns : public ::testing::TestWithParam<Quarter> {};

// The centre of rotation, 70, lies between two pixels, so a quarter turn carries pixel centres
// onto pixel centres and nothing is lost or doubled. At 90 degrees target (0, 0) takes source
// (139, 0), the top right corner.
TEST_P(QuarterTurns, MoveEveryPixelWhole) {
    const Quarter& q = GetParam();
    const Bitmap picture = numbered_bitmap(140, 140);
    const Bitmap out = rotated(picture, q.angle);
    for (int py = 0; py < 140; ++py)
        for (int px = 0; px < 140; ++px)
            ASSERT_EQ(out.pixel(px, py), picture.pixel(q.source_x(px, py), q.source_y(px, py)))
                << px << "," << py;
}

// 450 and 270 degrees repeat the maps of 90 and -90, which covers angles outside a single half
// turn either way.
INSTANTIATE_TEST_SUITE_P(
    Table, QuarterTurns,
    ::testing::Values(
        // 90: the source's right edge runs along the top, its top edge down the left.
        Quarter{90, [](int, int py) { return 139 - py; }, [](int px, int) { return px; }},
        Quarter{450, [](int, int py) { return 139 - py; }, [](int px, int) { return px; }},
        // -90: the right edge runs along the bottom.
        Quarter{-90, [](int, int py) { return py; }, [](int px, int) { return 139 - px; }},
        Quarter{270, [](int, int py) { return py; }, [](int px, int) { return 139 - px; }},
        // 180: upside down and mirrored at once.
        Quarter{180, [](int px, int) { return 139 - px; }, [](int, int py) { return 139 - py; }}),
    [](const auto& info) {
        // Test names can't contain a minus sign, so -90 becomes 1090, which no other angle in the
        // table produces.
        return "angle_" +
               std::to_string(info.param.angle < 0 ? 1000 - info.param.angle : info.param.angle);
    });

class AnyTurn : public ::testing::TestWithParam<int> {};

// Checks a turn without demanding one exact source pixel. Near pixel borders the rounding of the
// transform may tip a sample either way, so positions are compared with a small margin.
TEST_P(AnyTurn, EachPixelIsGroundOrTheSourcePixelUnderItsCentre) {
    const int angle = GetParam();
    const Bitmap picture = numbered_bitmap(140, 140);
    const Bitmap out = rotated(picture, angle);
    const double theta = angle * 3.14159265358979 / 180;
    // Uses the angle without negating it, because the check goes backwards, from target to source,
    // and so undoes the matrix made by rotation().
    const double c = std::cos(theta), s = std::sin(theta);
    int written = 0;
    for (int py = 0; py < 140; ++py)
        for (int px = 0; px < 140; ++px) {
            // The centre taken back through the turn, in source pixels.
            const double dx = px + 0.5 - 70, dy = py + 0.5 - 70;
            const double u = dx * c - dy * s + 70, v = dx * s + dy * c + 70;
            // Centres within a hundredth of a pixel of the picture's edge belong to neither group
            // and may be ground or picture.
            const bool well_inside = u > 0.01 && u < 139.99 && v > 0.01 && v < 139.99;
            const bool well_outside = u < -0.01 || u > 140.01 || v < -0.01 || v > 140.01;
            const COLORREF got = out.pixel(px, py);
            if (got == kMagenta) {
                ASSERT_FALSE(well_inside) << px << "," << py;
                continue;
            }
            ASSERT_TRUE(is_numbered(got)) << px << "," << py;
            ASSERT_FALSE(well_outside) << px << "," << py;
            // The colour tells which source column was taken. Its centre may be at most half a
            // pixel from the traced position, plus 0.001 for rounding.
            ASSERT_LE(std::fabs(numbered_x(got) + 0.5 - u), 0.501) << px << "," << py;
            ASSERT_LE(std::fabs(numbered_y(got) + 0.5 - v), 0.501) << px << "," << py;
            ++written;
        }
    // Keeps a copy that draws nothing from passing. At 45 degrees, where the overlap is smallest,
    // about 83 percent of the square is covered, so half is a cautious limit.
    EXPECT_GT(written, 140 * 140 / 2);
}

INSTANTIATE_TEST_SUITE_P(Angles, AnyTurn,
                         ::testing::Values(1, 10, 24, 30, 45, 90, 135, 180, 200, 337, -24, -90));

TEST(Rotation, PositiveAnglesTurnCounterClockwise) {
    // The middle of the source's right edge rises above the centre line.
    Bitmap picture(140, 140, RGB(1, 1, 1));
    // The marker sits 69.5 right of the centre and half a pixel above it. Turned by 10 degrees it
    // lies about 12.6 above the centre, in row 57.
    picture.set_pixel(139, 69, RGB(2, 2, 2));
    const Bitmap out = rotated(picture, 10);
    // Stays -1 if the marker isn't drawn anywhere, which the first check below reports.
    int found_y = -1;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (out.pixel(x, y) == RGB(2, 2, 2)) found_y = y;
    EXPECT_GE(found_y, 0);
    EXPECT_LT(found_y, 69 - 10); // about 70 * sin(10 deg) = 12 px higher
}

// Along a diagonal of the target the turned square reaches just 70 from the centre. The centre of
// pixel (10, 10) is 59.5 * 1.414 = 84 away, so it too stays ground.
TEST(Rotation, HalfQuarterLeavesTheCornersOnTheGround) {
    const Bitmap out = rotated(numbered_bitmap(140, 140), 45);
    for (auto [x, y] : {std::pair{0, 0}, {139, 0}, {0, 139}, {139, 139}, {10, 10}, {129, 129}})
        EXPECT_EQ(out.pixel(x, y), kMagenta) << x << "," << y;
    EXPECT_NE(out.pixel(70, 70), kMagenta);
}

// The transforms of 384 and 24 degrees may differ in their last bits, so it is the drawn pixels
// that are compared.
TEST(Rotation, AnglesBeyondAFullTurnDrawLikeTheirRemainder) {
    const Bitmap picture = numbered_bitmap(140, 140);
    EXPECT_EQ(rotated(picture, 384), rotated(picture, 24));
    EXPECT_EQ(rotated(picture, -24), rotated(picture, 336));
}

// The corners outside the disc are made the key. At 0 and 90 degrees the square fills the whole
// target, so a magenta corner there can come only from the key, not from the turn.
TEST(Rotation, CyanSourcePixelsKeepTheMagentaGround) {
    Bitmap picture = numbered_bitmap(140, 140);
    const Region disc = Region::ellipse(0, 0, 140, 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (!disc.contains(x, y)) picture.set_pixel(x, y, kCyan);
    for (int angle : {0, 33, 90}) {
        const Bitmap out = rotated(picture, angle);
        for (const COLORREF c : out.pixels())
            ASSERT_TRUE(c == kMagenta || is_numbered(c)) << angle;
        EXPECT_EQ(out.pixel(0, 0), kMagenta) << angle;
        EXPECT_TRUE(is_numbered(out.pixel(70, 70))) << angle;
    }
}

// Column 1 traces back to 1.5 - 1.25 = 0.25 and row 1 to 1.5 - 0.75 = 0.75, both inside source
// pixel 0, while column and row 0 trace to negative positions. The fractional shift thus acts as a
// move by one whole pixel each way, with no blending.
TEST(Rotation, FractionalShiftStillCopiesWholePixels) {
    Surface src(numbered_bitmap(10, 10));
    Surface dst(Bitmap(12, 12, kMagenta));
    SetGraphicsMode(dst.dc, GM_ADVANCED);
    const XFORM shift{1, 0, 0, 1, 1.25f, 0.75f};
    ASSERT_TRUE(SetWorldTransform(dst.dc, &shift));
    ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 10, 10, src.dc, 0, 0, 10, 10, kCyan));
    for (int py = 0; py < 12; ++py)
        for (int px = 0; px < 12; ++px) {
            const double u = px + 0.5 - 1.25, v = py + 0.5 - 0.75;
            // Tested before the cast to int, which rounds towards zero and would turn -0.75 into
            // column 0.
            const bool inside = u >= 0 && u < 10 && v >= 0 && v < 10;
            ASSERT_EQ(dst.bitmap.pixel(px, py),
                      inside ? src.bitmap.pixel(int(u), int(v)) : kMagenta)
                << px << "," << py;
        }
}

// A source whose rows are made on demand gives the same turned copy as one
// made in full: the turned copy steps through the source's rows by pointer.
TEST(TransparentBlt, TurnedCopyFromRowsMadeOnDemand) {
    for (int angle : {0, 17, 90, 200}) {
        int made = 0;
        EXPECT_EQ(rotated(test::numbered_on_demand(140, 140, &made), angle),
                  rotated(numbered_bitmap(140, 140), angle))
            << angle;
    }
}

// The picture a table of picks names, made first: the source's pixel where
// the offset lies inside the source and the pixel is neither key, else `key`.
Bitmap picked_picture(const Bitmap& source, const std::vector<std::int32_t>& picks, int w, int h,
                      COLORREF key, COLORREF key2) {
    // Builds by plain lookup the picture that transparent_blt_picked draws straight from the
    // offsets, to serve as the reference in both tests below.
    Bitmap picture(w, h);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            // Offsets are stored row by row, w to a row, and each one counts through the whole
            // source bitmap in the same way.
            const std::int32_t at = picks[std::size_t(i * w + j)];
            const bool inside = at >= 0 && at < source.width() * source.height();
            const COLORREF c = inside ? source.pixels()[std::size_t(at)] : key;
            // TransparentBlt knows a single key, so pixels of the second key are changed to the
            // first and are skipped as well.
            picture.set_pixel(j, i, c == key2 ? key : c);
        }
    return picture;
}

// The grid of sources names, for every pixel, the very source pixel the whole
// copy leaves there (every pixel of the numbered source differs), and -1 where
// the copy leaves the target alone: through every kind of transform and
// stretch, from a rectangle inside the source. Each row's offsets lie on its
// run, and drawing the runs draws what copying the picture they pick draws.
TEST(TransparentBltSources, NameThePixelsTheWholeCopyTakes) {
    // Whole and fractional moves, turns beyond a full circle in both directions, a stretch across
    // with a shrink down, a half turn and an extreme shear.
    const XFORM transforms[] = {{1, 0, 0, 1, 0, 0},
                                {1, 0, 0, 1, 3, -2},
                                rotation(0),
                                rotation(30),
                                rotation(-24),
                                rotation(90),
                                rotation(1000),
                                rotation(-333),
                                {1, 0, 0, 1, 0.5f, 0.25f},
                                {2, 0, 0, 0.5f, 1, 1},
                                {-1, 0, 0, -1, 16.5f, 16.5f},
                                {1, 0, 1e20f, 1, 0, 0},
                                {0.866f, -0.5f, 0.5f, 0.866f, 8, 8}};
    struct Copy {
        int x, y, w, h, sx, sy, sw, sh;
    };
    // Covers shrinking, enlarging and one-to-one copies, with source rectangles both at the
    // bitmap's corner and inside it. The last one is far wider than the target, so nearly all of
    // it is clipped away.
    const Copy copies[] = {{-70, -70, 140, 140, 0, 0, 140, 140},
                           {-70, -70, 140, 140, 0, 0, 70, 35},
                           {-70, -70, 140, 140, 3, 5, 70, 35},
                           {2, 3, 9, 12, 0, 0, 16, 16},
                           {2, 3, 9, 12, 7, 1, 16, 16},
                           {-5, -5, 40, 40, 0, 0, 16, 8},
                           {-8, -9, 17, 19, 11, 13, 17, 19},
                           {0, 0, 16, 16, 0, 0, 16, 16},
                           {-1000000, -3, 2000000, 9, 0, 0, 16, 16}};
    const Bitmap source = numbered_bitmap(140, 140);
    // Columns must not decrease, but they may repeat and may lie outside the target, which is 30
    // wide.
    std::vector<int> ordered, repeated;
    for (int c = -3; c <= 33; c += 2)
        ordered.push_back(c); // off both ends
    for (int c = -3; c <= 33; c += 3) {
        repeated.push_back(c); // each twice, as a shrink's steps may take one
        repeated.push_back(c);
    }
    std::vector<int> rows;
    for (int r = -2; r <= 31; ++r)
        rows.push_back(r);
    // Row 7 a second time and out of order: unlike columns, rows may come in any sequence.
    rows.push_back(7);
    for (const XFORM& xf : transforms)
        for (const Copy& c : copies) {
            Surface src(source);
            Surface whole(Bitmap(30, 30, kMagenta));
            // Has the same size and transform as whole but is only asked where its pixels would
            // come from; it must still be plain ground at the end.
            Surface probe(Bitmap(30, 30, kMagenta));
            for (const Surface* s : {&whole, &probe}) {
                SetGraphicsMode(s->dc, GM_ADVANCED);
                ASSERT_TRUE(SetWorldTransform(s->dc, &xf));
            }
            TransparentBlt(whole.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, kCyan);
            for (const std::vector<int>* cols : {&ordered, &repeated}) {
                // The start values are ones the call never gives as an answer, so an entry it
                // failed to fill is caught by the check against -1 below.
                std::vector<std::int32_t> out(rows.size() * cols->size(), -7);
                std::vector<PickedRun> runs(rows.size(), PickedRun{-5, -5});
                ASSERT_TRUE(transparent_blt_sources(probe.dc, rows, *cols, out, runs, c.x, c.y, c.w,
                                                    c.h, src.dc, c.sx, c.sy, c.sw, c.sh));
                const int n = int(cols->size()), m = int(rows.size());
                for (int i = 0; i < m; ++i)
                    for (int k = 0; k < n; ++k) {
                        const int px = (*cols)[std::size_t(k)], py = rows[std::size_t(i)];
                        const bool on = py >= 0 && py < 30 && px >= 0 && px < 30;
                        const std::int32_t got = out[std::size_t(i * n + k)];
                        // Positions off the target count as ground, so the call has to answer -1
                        // for them.
                        const COLORREF left = on ? whole.bitmap.pixel(px, py) : kMagenta;
                        // An offset indexes the whole source bitmap, not the source rectangle, so
                        // sx and sy are already contained in it.
                        ASSERT_EQ(got < 0 ? kMagenta : source.pixels()[std::size_t(got)], left)
                            << "transform " << xf.eM11 << " " << xf.eM12 << ", copy " << c.x << ","
                            << c.y << " " << c.w << "x" << c.h << ", pixel " << px << "," << py;
                        ASSERT_GE(got, -1);
                        // A run is half-open, from first up to but not including last. Within it
                        // the offsets are all real ones and outside it all -1, so a drawing loop
                        // can follow the run without testing each entry for -1.
                        ASSERT_EQ(got >= 0, k >= runs[std::size_t(i)].first &&
                                                k < runs[std::size_t(i)].last)
                            << "row " << py << ", column " << k;
                    }
                // The picks are drawn without a transform and again through the one that produced
                // them, so both plain and turned drawing are compared.
                for (const XFORM& onto : {XFORM{1, 0, 0, 1, 0, 0}, xf}) {
                    // Four pixels larger than the grid each way and drawn at 2, 2, which leaves a
                    // border where stray writes would show.
                    Surface expected(numbered_bitmap(n + 4, m + 4));
                    Surface drawn(expected.bitmap);
                    Surface picture(picked_picture(source, out, n, m, kCyan, kMagenta));
                    for (const Surface* s : {&expected, &drawn}) {
                        SetGraphicsMode(s->dc, GM_ADVANCED);
                        SetWorldTransform(s->dc, &onto);
                    }
                    const bool copied =
                        TransparentBlt(expected.dc, 2, 2, n, m, picture.dc, 0, 0, n, m, kCyan);
                    // The copy may refuse under some transform, so the two results are compared
                    // with each other instead of both being required to succeed.
                    ASSERT_EQ(bool(transparent_blt_picked(drawn.dc, 2, 2, n, m, src.dc, out, runs,
                                                          kCyan, kMagenta)),
                              copied);
                    ASSERT_EQ(drawn.bitmap, expected.bitmap);
                }
            }
            EXPECT_EQ(probe.bitmap, Bitmap(30, 30, kMagenta)) << "the target is only read";
        }
}

// Each call breaks one rule of the arguments. All must return false and leave the output arrays
// with the values they started with.
TEST(TransparentBltSources, RefuseWhatTheCopyRefusesAGridOfTheWrongSizeAndColumnsOutOfOrder) {
    Surface src(numbered_bitmap(16, 16));
    Surface dst(Bitmap(16, 16, kMagenta));
    // Two rows by three columns need exactly 6 offsets and 2 runs; an array that is too long is
    // refused just like one that is too short.
    const std::vector<int> rows{0, 1}, cols{0, 1, 2}, backwards{2, 1, 0};
    std::vector<std::int32_t> out(6, -7), short_out(5, -7), long_out(7, -7);
    const std::vector<PickedRun> unset(2, PickedRun{-5, -5});
    std::vector<PickedRun> runs = unset, short_runs(1, PickedRun{-5, -5});
    EXPECT_FALSE(transparent_blt_sources(dst.dc, rows, cols, short_out, runs, 0, 0, 16, 16, src.dc,
                                         0, 0, 16, 16));
    EXPECT_FALSE(transparent_blt_sources(dst.dc, rows, cols, long_out, runs, 0, 0, 16, 16, src.dc,
                                         0, 0, 16, 16));
    // An empty list of columns calls for no offsets, so an array of 5 has the wrong size.
    EXPECT_FALSE(transparent_blt_sources(dst.dc, rows, {}, short_out, runs, 0, 0, 16, 16, src.dc, 0,
                                         0, 16, 16));
    EXPECT_FALSE(transparent_blt_sources(dst.dc, rows, cols, out, short_runs, 0, 0, 16, 16, src.dc,
                                         0, 0, 16, 16));
    EXPECT_FALSE(transparent_blt_sources(dst.dc, rows, backwards, out, runs, 0, 0, 16, 16, src.dc,
                                         0, 0, 16, 16));
    EXPECT_FALSE(
        transparent_blt_sources(dst.dc, rows, cols, out, runs, 0, 0, 0, 16, src.dc, 0, 0, 16, 16));
    // Source columns 9 to 16 of a bitmap whose last column is 15.
    EXPECT_FALSE(
        transparent_blt_sources(dst.dc, rows, cols, out, runs, 0, 0, 16, 16, src.dc, 9, 0, 8, 16));
    // No source context at all.
    EXPECT_FALSE(
        transparent_blt_sources(dst.dc, rows, cols, out, runs, 0, 0, 16, 16, 0, 0, 0, 16, 16));
    SetGraphicsMode(dst.dc, GM_ADVANCED);
    const XFORM flat{0, 0, 0, 0, 8, 8};
    ASSERT_TRUE(SetWorldTransform(dst.dc, &flat));
    EXPECT_FALSE(
        transparent_blt_sources(dst.dc, rows, cols, out, runs, 0, 0, 16, 16, src.dc, 0, 0, 16, 16));
    // The start values are still there, so the refusals were decided before anything was written.
    for (const auto* v : {&out, &short_out, &long_out})
        EXPECT_EQ(*v, std::vector<std::int32_t>(v->size(), -7));
    EXPECT_EQ(runs.size(), unset.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_TRUE(runs[i].first == -5 && runs[i].last == -5) << "row " << i;
}

// Picked pixels land as TransparentBlt lands the picture they make: through
// whole-pixel moves and other transforms, clipped on every side, onto the
// source itself too, the same area noted as drawn; offsets outside each row's
// run and pixels of either key leave the target alone.
TEST(TransparentBltPicked, DrawsWhatCopyingThePickedPictureDraws) {
    Bitmap source = numbered_bitmap(20, 20);
    // Puts blocks of both keys in the source, so that some offsets name pixels which must not be
    // drawn.
    source.fill_rect({2, 0, 6, 3}, kCyan);
    source.fill_rect({10, 4, 12, 9}, kMagenta);
    const int w = 7, h = 5;
    // Row i picks along columns [i / 2, w - i), -1 around them (an empty run in none).
    std::vector<PickedRun> runs;
    std::vector<std::int32_t> picks;
    for (int i = 0; i < h; ++i) {
        // The run narrows from [0, 7) in row 0 to [2, 3) in row 4, so the rows start and end in
        // different columns.
        runs.push_back({i / 2, w - i});
        for (int j = 0; j < w; ++j) {
            const int k = i * w + j;
            // Every fourth entry names column 3 in rows 0 to 2, inside the cyan block. Of the
            // rest, multiples of 5 name offset 90, column 10 of row 4, in the magenta block.
            // Others scatter over the 400 pixels; entry 7 gives 259, for example.
            picks.push_back(j < i / 2 || j >= w - i ? -1
                            : k % 4 == 0            ? 3 + 20 * (k % 3)      // cyan
                            : k % 5 == 0            ? 10 + 20 * (4 + k % 5) // magenta
                                                    : (k * 37) % 400);
        }
    }
    const XFORM transforms[] = {{1, 0, 0, 1, 0, 0},
                                {1, 0, 0, 1, 3, -2},
                                {1, 0, 0, 1, 0.5f, 0.25f},
                                {2, 0, 0, 0.5f, 1, 1},
                                {0.866f, -0.5f, 0.5f, 0.866f, 8, 8}};
    // Without a transform these hang over the left and top, the right and bottom, or only the left
    // edge, lie fully inside, or miss the target altogether.
    const std::pair<int, int> places[] = {{0, 0}, {-3, -2}, {12, 13}, {5, 4}, {-10, 3}, {30, 0}};
    for (const bool onto_source : {false, true})
        for (const XFORM& xf : transforms)
            for (auto [x, y] : places) {
                Surface expected(onto_source ? source : numbered_bitmap(16, 16));
                // Copied before anything is drawn, so both targets start out the same.
                Surface got(expected.bitmap);
                Surface from(source);
                // When drawing onto the source, the same context is both source and target, so
                // pixels could be overwritten before they are picked.
                const HDC got_source = onto_source ? got.dc : from.dc;
                // Made before either copy runs, so it holds the source's old colours. Drawing onto
                // the source must match that, as if all picks were read first.
                Surface picture(picked_picture(onto_source ? got.bitmap : source, picks, w, h,
                                               kCyan, kMagenta));
                for (const Surface* s : {&expected, &got}) {
                    SetGraphicsMode(s->dc, GM_ADVANCED);
                    ASSERT_TRUE(SetWorldTransform(s->dc, &xf));
                    // The result is dropped here so that the areas compared at the end come from
                    // the copies alone.
                    take_drawn_area(s->dc);
                }
                ASSERT_TRUE(TransparentBlt(expected.dc, x, y, w, h, picture.dc, 0, 0, w, h, kCyan));
                ASSERT_TRUE(transparent_blt_picked(got.dc, x, y, w, h, got_source, picks, runs,
                                                   kCyan, kMagenta));
                const std::string where = "transform " + std::to_string(xf.eM11) + " " +
                                          std::to_string(xf.eDx) + ", at " + std::to_string(x) +
                                          "," + std::to_string(y) +
                                          (onto_source ? ", onto the source" : "");
                EXPECT_EQ(got.bitmap, expected.bitmap) << where;
                // The noted areas must agree too, including where the place lies off the target.
                EXPECT_EQ(take_drawn_area(got.dc).boxes(), take_drawn_area(expected.dc).boxes())
                    << where;
            }
}

// Each refusal must leave both the pixels and the noted area of the target unchanged.
TEST(TransparentBltPicked, RefusesWhatTheCopyRefusesAndPicksOfTheWrongCount) {
    Surface src(numbered_bitmap(16, 16));
    Surface dst(Bitmap(16, 16, kMagenta));
    const std::vector<std::int32_t> picks(6, 5), short_picks(5, 5);
    // For a 3 x 2 grid the first pair is valid. In wide a run ends at 4, past the third column,
    // and in before one starts at -1; either would lead outside its row of picks.
    const std::vector<PickedRun> runs{{0, 3}, {1, 2}}, wide{{0, 4}, {0, 3}},
        before{{-1, 2}, {0, 3}};
    EXPECT_FALSE(
        transparent_blt_picked(dst.dc, 0, 0, 3, 2, src.dc, short_picks, runs, kCyan, kCyan));
    // One run for two rows.
    EXPECT_FALSE(
        transparent_blt_picked(dst.dc, 0, 0, 3, 2, src.dc, picks, {runs.data(), 1}, kCyan, kCyan));
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 3, 2, src.dc, picks, wide, kCyan, kCyan));
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 3, 2, src.dc, picks, before, kCyan, kCyan));
    // A 2 x 2 grid needs 4 picks, not 6.
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 2, 2, src.dc, picks, runs, kCyan, kCyan));
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 0, 2, src.dc, {}, runs, kCyan, kCyan));
    // This call has no source context and the next has no target; both must return false.
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 3, 2, 0, picks, runs, kCyan, kCyan));
    EXPECT_FALSE(transparent_blt_picked(0, 0, 0, 3, 2, src.dc, picks, runs, kCyan, kCyan));
    SetGraphicsMode(dst.dc, GM_ADVANCED);
    const XFORM flat{0, 0, 0, 0, 8, 8};
    ASSERT_TRUE(SetWorldTransform(dst.dc, &flat));
    EXPECT_FALSE(transparent_blt_picked(dst.dc, 0, 0, 3, 2, src.dc, picks, runs, kCyan, kCyan));
    EXPECT_EQ(dst.bitmap, Bitmap(16, 16, kMagenta));
    // An area noted for a copy that drew nothing would count as a change to the target.
    EXPECT_TRUE(take_drawn_area(dst.dc).empty());
}

} // namespace
} // namespace gfx
