// Shapes drawn on a context: which pixels the brush and the pen take.

#include "pixels.h"
#include "platform/gfx/gdi.h"
#include "tests/gfx/handle_calls.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace gfx {
namespace {

using Rows = std::vector<std::string>;

// Three different colours, so that each pixel tells who painted it last. The ground differs from
// both pen and brush, otherwise a painted pixel could pass for an untouched one.
constexpr COLORREF kGround = RGB(0, 255, 255);
constexpr COLORREF kPen = RGB(0, 0, 0);
constexpr COLORREF kBrush = RGB(255, 0, 255);

// 'P' pen, 'B' brush, '.' untouched ground, '?' anything else.
Rows paint_picture(const Bitmap& b) {
    Rows rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const COLORREF c = b.pixel(x, y);
            row += c == kPen ? 'P' : c == kBrush ? 'B' : c == kGround ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The canvas a test draws on, with its context set up as the mask panel is.
struct Canvas {
    // The context is given the address of this member. That is why a Canvas cannot be copied: the
    // copy's context would still draw on the first bitmap and would be released twice.
    Bitmap bitmap;
    HDC dc;
    // With `solid` false the brush is hollow and shapes keep the ground inside.
    explicit Canvas(int w, int h, int pen_width = 1, bool solid = true) : bitmap(w, h, kGround) {
        dc = create_dc(&bitmap);
        SetDCPen(dc, kPen, pen_width);
        SetDCBrush(dc, kBrush, solid);
    }
    // Runs before the members are destroyed, so the context goes while its bitmap still exists.
    ~Canvas() { release_dc(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The pixels of the bitmap that satisfy `is`, as a region.
    template <class F> Region pixels_where(F is) const {
        // Each matching pixel is handed over as a span of its own, {x, x + 1} with the end
        // exclusive. The tests compare the result with regions built from whole shapes, so
        // adjoining spans have to count the same as one long run.
        RegionBuilder b;
        for (int y = 0; y < bitmap.height(); ++y) {
            std::vector<Region::Span> spans;
            for (int x = 0; x < bitmap.width(); ++x)
                if (is(bitmap.pixel(x, y))) spans.push_back({x, x + 1});
            b.add_row(y, spans);
        }
        return b.take();
    }
};

struct Box {
    int l, t, r, b;
};
// Googletest finds this through the type's namespace and prints the box in failure messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.l << "," << b.t << "," << b.r << "," << b.b << ")";
}

class EllipseDrawing : public ::testing::TestWithParam<Box> {};

TEST_P(EllipseDrawing, PaintsExactlyTheEllipticRegionWithAThinPen) {
    const Box box = GetParam();
    Canvas canvas(150, 150);
    EXPECT_TRUE(Ellipse(canvas.dc, box.l, box.t, box.r, box.b));
    const HRGN rgn = CreateEllipticRgn(box.l, box.t, box.r, box.b);
    // Holds a region of its own, cut to the canvas, since boxes may reach past its edges and
    // pixels there cannot be seen.
    const Region expected = region_of(rgn)->intersected(Region::rect(0, 0, 150, 150));
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c != kGround; }), expected);
    // The pen takes the shape's edge pixels: those not in the box inset by one
    // (no inset box at all when the box is two pixels or less across).
    const int l = std::min(box.l, box.r), t = std::min(box.t, box.b);
    const int r = std::max(box.l, box.r), b = std::max(box.t, box.b);
    const Region inset =
        r - l > 2 && b - t > 2 ? Region::ellipse(l + 1, t + 1, r - 1, b - 1) : Region();
    // `inset` need not be clipped, because it is only taken away from a region that already is.
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kPen; }),
              expected.subtracted(inset));
    DeleteObject(rgn);
}

// Some boxes are given with left and right or top and bottom swapped, hence the sorting in the
// test. {71, 0, 69, 140} is two pixels wide once sorted, so it has no inset and is all pen; {3, 3,
// 3, 9} has no width and paints nothing. The last two cross the edges of the canvas.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseDrawing,
                         ::testing::Values(Box{0, 0, 140, 140}, Box{29, 0, 111, 140},
                                           Box{71, 0, 69, 140}, Box{140, 0, 0, 140},
                                           Box{70, 140, 0, 0}, Box{5, 3, 12, 10}, Box{0, 0, 1, 1},
                                           Box{0, 0, 2, 2}, Box{3, 3, 3, 9}, Box{3, 3, 9, 3},
                                           Box{-10, -10, 30, 20}, Box{130, 140, 170, 160}));

TEST(EllipseDrawing, WidePenTakesTheOuterRingAndBrushTheRest) {
    Canvas canvas(40, 30, 3);
    Ellipse(canvas.dc, 2, 1, 37, 28);
    const Region shape = Region::ellipse(2, 1, 37, 28);
    // The pen lies wholly inside the shape's box, not centred on its edge: width 3 moves each side
    // in by 3, so 2, 1, 37, 28 becomes 5, 4, 34, 25.
    const Region interior = Region::ellipse(5, 4, 34, 25);
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kBrush; }), interior);
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kPen; }),
              shape.subtracted(interior));
}

TEST(EllipseDrawing, HollowBrushLeavesTheInsideAlone) {
    Canvas canvas(12, 12, 1, false);
    Ellipse(canvas.dc, 0, 0, 12, 12);
    // The brush must leave no pixel at all, while the pen still draws the usual ring one pixel
    // wide.
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kBrush; }), Region());
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kPen; }),
              Region::ellipse(0, 0, 12, 12).subtracted(Region::ellipse(1, 1, 11, 11)));
}

struct RectCase {
    const char* name;
    Box box;
    int pen;
    Rows expected;
};
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class RectangleDrawing : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectangleDrawing, FramesInsideTheBox) {
    const RectCase& c = GetParam();
    // The expected pictures are 8 characters wide and 6 rows high to match this canvas.
    Canvas canvas(8, 6, c.pen);
    EXPECT_TRUE(Rectangle(canvas.dc, c.box.l, c.box.t, c.box.r, c.box.b));
    EXPECT_EQ(paint_picture(canvas.bitmap), c.expected);
}

// Box {1, 1, 7, 5} with its right and bottom edges exclusive: columns 1 to 6 and rows 1 to 4, the
// frame included.
const Rows kFramed = {
    "........", //
    ".PPPPPP.", //
    ".PBBBBP.", //
    ".PBBBBP.", //
    ".PPPPPP.", //
    "........",
};

// The box {1, 1, 7, 5} is four rows high, so a pen of 2 takes two rows from the top and two from
// the bottom and leaves no inside. For the huge pen, twice 1 << 30 no longer fits in an int, yet
// the picture must be the same. The clipped box keeps its true edges: its left side and bottom lie
// off the canvas, so only the top row and the right side at x = 4 show pen, and no new frame
// appears along the border.
INSTANTIATE_TEST_SUITE_P(
    Table, RectangleDrawing,
    ::testing::Values(
        RectCase{"thin_pen", {1, 1, 7, 5}, 1, kFramed},
        RectCase{"reversed", {7, 5, 1, 1}, 1, kFramed},
        RectCase{"pen_width_zero_draws_as_one", {1, 1, 7, 5}, 0, kFramed},
        RectCase{"wide_pen_fills",
                 {1, 1, 7, 5},
                 2,
                 {"........", ".PPPPPP.", ".PPPPPP.", ".PPPPPP.", ".PPPPPP.", "........"}},
        RectCase{"huge_pen",
                 {1, 1, 7, 5},
                 1 << 30,
                 {"........", ".PPPPPP.", ".PPPPPP.", ".PPPPPP.", ".PPPPPP.", "........"}},
        RectCase{"clipped",
                 {-3, 3, 5, 20},
                 1,
                 {"........", "........", "........", "PPPPP...", "BBBBP...", "BBBBP..."}},
        RectCase{"zero_width",
                 {3, 0, 3, 6},
                 1,
                 {"........", "........", "........", "........", "........", "........"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillRgn, PaintsExactlyTheRegionClippedToTheBitmap) {
    Canvas canvas(20, 20);
    const HRGN rgn = CreateEllipticRgn(-5, 4, 15, 30);
    // The colour is passed in the call, and no outline is drawn although the context has a pen;
    // the last check looks for pen pixels.
    EXPECT_TRUE(FillRgn(canvas.dc, rgn, kBrush));
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c == kBrush; }),
              region_of(rgn)->intersected(Region::rect(0, 0, 20, 20)));
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c != kBrush && c != kGround; }),
              Region());
    DeleteObject(rgn);
}

TEST(TransformedDrawing, QuarterTurnDrawsTheTurnedShape) {
    // device = (10 - y, x): logical pixel (x, y) lands on device pixel (9 - y, x).
    Canvas canvas(12, 12);
    // A world transform can only be set in advanced mode, so this has to come before
    // SetWorldTransform.
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    // The members are m11, m12, m21, m22, dx, dy, with x' = m11 * x + m21 * y + dx and y' = m12 *
    // x + m22 * y + dy. Pixel row y covers y to y + 1, which turns into 10 - y - 1 to 10 - y,
    // hence column 9 - y: logical (2, 3) lands on (6, 2).
    const XFORM turn{0, 1, -1, 0, 10, 0};
    ASSERT_TRUE(SetWorldTransform(canvas.dc, &turn));
    Ellipse(canvas.dc, 0, 0, 10, 4);
    const Region logical = Region::ellipse(0, 0, 10, 4);
    // Goes back from each device pixel to its logical one, x = py and y = 9 - px. Columns 10 and
    // 11 give a negative y, outside the ellipse, and so must stay ground.
    for (int py = 0; py < 12; ++py)
        for (int px = 0; px < 12; ++px)
            EXPECT_EQ(canvas.bitmap.pixel(px, py) != kGround, logical.contains(py, 9 - px))
                << px << "," << py;
}

TEST(TransformedDrawing, SingularTransformDrawsNothing) {
    Canvas canvas(12, 12);
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    // Maps to x' = x + 2y and y' = 0, so the plane falls onto a line. The determinant 1 * 0 - 0 *
    // 2 is 0 and there is no way back from device to logical points. Setting it succeeds; it is
    // the shapes that report failure.
    const XFORM flat{1, 0, 2, 0, 0, 0};
    ASSERT_TRUE(SetWorldTransform(canvas.dc, &flat));
    EXPECT_FALSE(Ellipse(canvas.dc, 0, 0, 10, 10));
    EXPECT_FALSE(Rectangle(canvas.dc, 0, 0, 10, 10));
    EXPECT_EQ(canvas.pixels_where([](COLORREF c) { return c != kGround; }), Region());
}

TEST(TransformedDrawing, ExtremeBoxesAndTransformsAreHarmless) {
    // Identity, a rotation (0.6 and 0.8 give length 1), a scale that shrinks shapes to almost
    // nothing, one that throws them far beyond int, and a shift that still fits in an int but no
    // longer does once a large coordinate is added.
    const XFORM transforms[] = {{1, 0, 0, 1, 0, 0},
                                {0.6f, 0.8f, -0.8f, 0.6f, 5, 0},
                                {1e-30f, 0, 0, 1e-30f, 0, 0},
                                {1e30f, 0, 0, 1e30f, 0, 0},
                                {1, 0, 0, 1, 2e9f, 0}};
    // The width of the first box, INT_MAX - INT_MIN, does not fit in an int; the last box is
    // empty.
    const Box boxes[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                         {INT_MAX - 5, 0, INT_MAX, 5},
                         {-3, -3, 3, 3},
                         {0, 0, 32767, 32767},
                         {5, 5, 5, 5}};
    for (const XFORM& xf : transforms)
        for (const Box& b : boxes) {
            Canvas canvas(16, 16, 1 << 30);
            SetGraphicsMode(canvas.dc, GM_ADVANCED);
            ASSERT_TRUE(SetWorldTransform(canvas.dc, &xf));
            // Results are not checked, because some of these pairs have nothing to draw. What
            // counts is that the calls return and leave only the three known colours.
            Ellipse(canvas.dc, b.l, b.t, b.r, b.b);
            Rectangle(canvas.dc, b.l, b.t, b.r, b.b);
            const HRGN rgn = CreateRectRgn(b.l, b.t, b.r, b.b);
            FillRgn(canvas.dc, rgn, kBrush);
            DeleteObject(rgn);
            for (const COLORREF c : canvas.bitmap.pixels())
                ASSERT_TRUE(c == kGround || c == kPen || c == kBrush);
        }
}

struct CircleCase {
    double cx, cy, radius;
    int width;
};
void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.cx << "," << c.cy << " r" << c.radius << " w" << c.width;
}

class CircleDrawing : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleDrawing, OutlinesTheRingAndFillsTheInsideOnRequest) {
    const CircleCase& c = GetParam();
    // The ring must come out the same in both rounds; only the pixels within it change between
    // ground and brush.
    for (bool filled : {false, true}) {
        Bitmap b(60, 50, kGround);
        draw_circle(b, c.cx, c.cy, c.radius, {kPen, c.width, filled, kBrush});
        // The ring grows inward from the radius, and a width below 1 counts as 1. A radius of 0.6
        // with width 1 gives -0.4, whose square is positive, so the sign is tested before the
        // squares are compared.
        const double inner = c.radius - std::max(c.width, 1);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                // Distances are measured from the pixel's centre, half a pixel in from its corner.
                // Around (30, 25) the nearest centres have a squared distance of 0.5, more than
                // 0.6 * 0.6 = 0.36, so that circle paints nothing.
                const double dx = x + 0.5 - c.cx, dy = y + 0.5 - c.cy;
                const double d2 = dx * dx + dy * dy; // distance squared, as the rule is stated
                const bool in_interior = inner >= 0 && d2 <= inner * inner;
                const COLORREF expected = in_interior                 ? (filled ? kBrush : kGround)
                                          : d2 <= c.radius * c.radius ? kPen
                                                                      : kGround;
                // ASSERT stops at the first wrong pixel, where EXPECT could report up to 3000 for
                // one circle.
                ASSERT_EQ(b.pixel(x, y), expected) << x << "," << y << " filled " << filled;
            }
    }
}

// The farthest pixel centre from (30, 25) is about 38.35 away. Radius 39.6 with width 1 leaves an
// inside of 38.6, and 40.4 with width 2 leaves 38.4, so both only just hold the whole bitmap and
// no ring shows. {70, 70, 197.33, 2} does the same from a centre off the bitmap, while {-20, 25,
// 40, 4} sends just an arc across it.
INSTANTIATE_TEST_SUITE_P(Table, CircleDrawing,
                         ::testing::Values(CircleCase{30, 25, 20, 1}, CircleCase{30, 25, 20, 2},
                                           CircleCase{30.5, 25.5, 7, 1}, CircleCase{0, 0, 12.5, 3},
                                           CircleCase{30, 25, 0.6, 1}, CircleCase{30, 25, 3, 0},
                                           CircleCase{70, 70, 197.33, 2}, CircleCase{30, 25, 39.6, 1},
                                           CircleCase{30, 25, 40.4, 2},
                                           CircleCase{-20, 25, 40, 4}));

TEST(CircleDrawing, FilledCircleCoversTheDisc) {
    Bitmap b(80, 80, kGround);
    draw_circle(b, 40, 40, 30.3, {kPen, 1, true, kBrush});
    RegionBuilder painted;
    for (int y = 0; y < 80; ++y) {
        std::vector<Region::Span> spans;
        for (int x = 0; x < 80; ++x)
            if (b.pixel(x, y) != kGround) spans.push_back({x, x + 1});
        painted.add_row(y, spans);
    }
    // Ring and inside together must match the region built for the same disc, so drawing a circle
    // and clipping to one agree on each pixel.
    EXPECT_EQ(painted.take(), Region::disc(40, 40, 30.3));
}

TEST(CircleDrawing, AbsurdRadiiAreHarmless) {
    Bitmap b(30, 20, kGround);
    const Bitmap before = b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A comparison with NaN is false whichever way it is put, so a test such as "radius < 0" does
    // not catch it. A radius or centre that is NaN draws nothing, like a negative radius.
    draw_circle(b, 10, 10, nan, {kPen, 1, true, kBrush});
    draw_circle(b, nan, 10, 5, {kPen, 1, true, kBrush});
    draw_circle(b, 10, 10, -4, {kPen, 1, true, kBrush});
    EXPECT_EQ(b, before);
    // The square of 1e300 overflows a double to infinity. The bitmap lies deep inside the circle,
    // which is not filled here, so nothing changes.
    draw_circle(b, 10, 10, 1e300, {kPen, 1, false, kBrush});
    EXPECT_EQ(b, before) << "the ring is far outside";
    // With an infinite radius there is no ring to reach, and the inside takes the whole bitmap.
    draw_circle(b, 10, 10, std::numeric_limits<double>::infinity(), {kPen, 1, true, kBrush});
    EXPECT_EQ(b, Bitmap(30, 20, kBrush));
    // The centre is about 1.41e18 from the bitmap, beyond the radius of 1e18, and none of these
    // values fits in an int. As with the empty bitmap below, the call only has to return.
    draw_circle(b, 1e18, -1e18, 1e18, {kPen, 3, true, kBrush});
    Bitmap empty;
    draw_circle(empty, 0, 0, 10, {kPen, 1, true, kBrush});
}

} // namespace
} // namespace gfx
