// Which pixels each region shape covers, stated as pictures for small boxes.

#include "pixels.h"
#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace gfx {
namespace {

using test::picture;
using test::picture_from_bands;
using test::Band;
using test::bands;
using Rows = std::vector<std::string>;

// Small shapes are listed in tables with the window to look at and the rows of pixels expected
// there, and one parameterised test checks every table. Shapes too large to draw are checked in
// other ways: against an ellipse of the same box, by mirroring, or against the pixel rule written
// out in integers. The remaining tests cover sizes beyond the limits, the way rows are gathered
// into bands, and the builder that joins rows. No handles are used, so nothing has to be deleted.
struct ShapeCase {
    const char* name;
    Region region;
    int x0, y0, w, h; // the window the picture shows
    Rows expected;
};

// Failure messages then show the name of the case and not the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapePixels : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePixels, CoverExactlyThePicturedPixels) {
    const ShapeCase& c = GetParam();
    // The picture is made twice, from contains() and from the bands, because the point lookup and
    // the stored spans could disagree.
    EXPECT_EQ(picture(c.region, c.x0, c.y0, c.w, c.h), c.expected);
    EXPECT_EQ(picture_from_bands(c.region, c.x0, c.y0, c.w, c.h), c.expected);
    long long count = 0;
    for (const auto& row : c.expected)
        count += std::count(row.begin(), row.end(), '#');
    // Pixels outside the window don't appear in either picture, but they do add to the area, so
    // the totals would differ.
    EXPECT_EQ(c.region.area(), count) << "pixels outside the pictured window";
}

// A pixel belongs to the ellipse when its centre does. In doubled distances from the middle, the
// top row is 6 away and the diameter is 7, which leaves 49 - 36 = 13 for the square of the
// sideways distance. Only -2, 0 and 2 fit, so columns 2 to 4 are set.
const Rows k7x7Ellipse = {
    "..###..", //
    ".#####.", //
    "#######", //
    "#######", //
    "#######", //
    ".#####.", //
    "..###..",
};

// Edges given in reverse describe the same rectangle, and a box without width or height holds no
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ShapePixels,
    ::testing::Values(
        ShapeCase{
            "rect", Region::rect(2, 1, 5, 3), 0, 0, 6, 4, {"......", "..###.", "..###.", "......"}},
        ShapeCase{"rect_reversed",
                  Region::rect(5, 3, 2, 1),
                  0,
                  0,
                  6,
                  4,
                  {"......", "..###.", "..###.", "......"}},
        ShapeCase{"rect_zero_width",
                  Region::rect(3, 0, 3, 4),
                  0,
                  0,
                  6,
                  4,
                  {"......", "......", "......", "......"}},
        ShapeCase{"rect_zero_height",
                  Region::rect(0, 2, 6, 2),
                  0,
                  0,
                  6,
                  4,
                  {"......", "......", "......", "......"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rule explains the even boxes. The corner of the 4 x 4 box gives 9 * 16 + 9 * 16 = 288,
// more than 4 * 4 * 4 * 4 = 256, and is left out. The corner of the 6 x 2 box gives 25 * 4 + 1 *
// 36 = 136, within 144, so that ellipse fills its box.
INSTANTIATE_TEST_SUITE_P(
    Ellipses, ShapePixels,
    ::testing::Values(
        ShapeCase{"one_pixel", Region::ellipse(0, 0, 1, 1), -1, -1, 3, 3, {"...", ".#.", "..."}},
        ShapeCase{
            "even_4x4", Region::ellipse(0, 0, 4, 4), 0, 0, 4, 4, {".##.", "####", "####", ".##."}},
        ShapeCase{"odd_5x3", Region::ellipse(0, 0, 5, 3), 0, 0, 5, 3, {".###.", "#####", ".###."}},
        ShapeCase{"odd_3x5",
                  Region::ellipse(0, 0, 3, 5),
                  0,
                  0,
                  3,
                  5,
                  {".#.", "###", "###", "###", ".#."}},
        ShapeCase{"flat_6x2", Region::ellipse(0, 0, 6, 2), 0, 0, 6, 2, {"######", "######"}},
        ShapeCase{"odd_7x7", Region::ellipse(0, 0, 7, 7), 0, 0, 7, 7, k7x7Ellipse},
        ShapeCase{"reversed_7x7", Region::ellipse(7, 7, 0, 0), 0, 0, 7, 7, k7x7Ellipse},
        ShapeCase{"upside_down_7x7", Region::ellipse(0, 7, 7, 0), 0, 0, 7, 7, k7x7Ellipse},
        ShapeCase{"moved_7x7", Region::ellipse(10, 20, 17, 27), 10, 20, 7, 7, k7x7Ellipse},
        ShapeCase{"zero_width",
                  Region::ellipse(3, 0, 3, 5),
                  0,
                  0,
                  6,
                  5,
                  {"......", "......", "......", "......", "......"}},
        ShapeCase{"zero_height",
                  Region::ellipse(0, 2, 6, 2),
                  0,
                  0,
                  6,
                  3,
                  {"......", "......", "......"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last two arguments are the full width and height of the corner ellipse, not its radii. For 6
// x 6 the corner pixel gives 25 + 25 = 50, more than 36, and is cut, while its neighbour gives 9 +
// 25 = 34 and stays. A corner size of 0 leaves a plain rectangle.
INSTANTIATE_TEST_SUITE_P(
    RoundRects, ShapePixels,
    ::testing::Values(
        // Corner ellipses 6 x 6 cut one pixel off each corner of an 8 x 8 box.
        ShapeCase{"corners_8x8",
                  Region::round_rect(0, 0, 8, 8, 6, 6),
                  0,
                  0,
                  8,
                  8,
                  {".######.", "########", "########", "########", "########", "########",
                   "########", ".######."}},
        // The 2 x 8 corner ellipses miss the top and bottom rows; the straight
        // part between the corners still fills them.
        ShapeCase{"tall_corners",
                  Region::round_rect(0, 0, 4, 8, 2, 8),
                  0,
                  0,
                  4,
                  8,
                  {".##.", "####", "####", "####", "####", "####", "####", ".##."}},
        ShapeCase{"reversed",
                  Region::round_rect(8, 8, 0, 0, 6, 6),
                  0,
                  0,
                  8,
                  8,
                  {".######.", "########", "########", "########", "########", "########",
                   "########", ".######."}},
        ShapeCase{"no_rounding", Region::round_rect(0, 0, 3, 2, 0, 0), 0, 0, 3, 2, {"###", "###"}},
        ShapeCase{"zero_width",
                  Region::round_rect(2, 0, 2, 4, 2, 2),
                  0,
                  0,
                  4,
                  4,
                  {"....", "....", "....", "...."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The centre is a point and pixel centres lie at halves. Around (2, 2) the nearest centres are
// about 0.71 away and the next ones about 1.58, just beyond 1.5. A radius that is NaN or negative
// gives an empty region.
INSTANTIATE_TEST_SUITE_P(
    Discs, ShapePixels,
    ::testing::Values(
        // Pixel centres within 1.5 of (2, 2): the four pixels around the point.
        ShapeCase{"corner_centred",
                  Region::disc(2, 2, 1.5),
                  0,
                  0,
                  4,
                  4,
                  {"....", ".##.", ".##.", "...."}},
        // Within 1 of a pixel centre: the pixel and its four neighbours (d <= r).
        ShapeCase{"pixel_centred",
                  Region::disc(2.5, 2.5, 1),
                  0,
                  0,
                  5,
                  5,
                  {".....", "..#..", ".###.", "..#..", "....."}},
        ShapeCase{"nan_radius", Region::disc(2, 2, std::nan("")), 0, 0, 2, 2, {"..", ".."}},
        ShapeCase{"negative_radius", Region::disc(2, 2, -3), 0, 0, 2, 2, {"..", ".."}}),
    [](const auto& info) { return std::string(info.param.name); });

// When the corner ellipse is as large as the box, the straight parts between the corners vanish.
// The sizes mix odd and even sides, since the middle falls on a pixel centre in one case and
// between pixels in the other.
TEST(RegionShapes, RoundRectWithTheFullEllipseIsTheEllipse) {
    for (auto [w, h] : {std::pair{7, 7}, {8, 8}, {9, 4}, {2, 8}, {140, 140}, {31, 200}}) {
        EXPECT_EQ(Region::round_rect(3, 5, 3 + w, 5 + h, w, h), Region::ellipse(3, 5, 3 + w, 5 + h))
            << w << " x " << h;
    }
}

TEST(RegionShapes, OversizedCornerEllipseIsCutToTheBox) {
    // A 200 x 200 corner ellipse on a box 159 px high: the ends are the halves of a
    // 200 x 159 ellipse, 100 px deep and the full height, joined by a straight part.
    const Region rr = Region::round_rect(0, 0, 300, 159, 200, 200);
    const Region left_end = Region::ellipse(0, 0, 200, 159);
    // Starts at 100 so that its right half covers columns 200 to 299, the right end of the box.
    const Region right_end = Region::ellipse(100, 0, 300, 159);
    // The loops run one pixel past the box on each side, so spill over the edges is noticed.
    for (int y = -1; y <= 159; ++y) {
        for (int x = -1; x <= 300; ++x) {
            bool expected = y >= 0 && y < 159 && x >= 0 && x < 300;
            if (x < 100)
                expected = left_end.contains(x, y);
            else if (x >= 200)
                expected = right_end.contains(x, y);
            // ASSERT stops at the first wrong pixel; one wrong edge could otherwise print a
            // message for each of many thousands of pixels.
            ASSERT_EQ(rr.contains(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(rr.contains(0, 79));
    EXPECT_TRUE(rr.contains(299, 79));
}

TEST(RegionShapes, RoundRectsAreSymmetric) {
    struct Args {
        int l, t, r, b, w, h;
    };
    // Odd and even boxes are paired with odd and even corner sizes, including corners cut to the
    // box height and corners as wide as the box.
    for (const Args a : {Args{0, 0, 300, 159, 200, 200}, Args{0, 0, 101, 57, 30, 17},
                         Args{0, 0, 40, 41, 13, 40}, Args{0, 0, 9, 120, 9, 31}}) {
        const Region rr = Region::round_rect(a.l, a.t, a.r, a.b, a.w, a.h);
        for (int y = a.t; y < a.b; ++y)
            for (int x = a.l; x < a.r; ++x) {
                // The right and bottom edges are outside, hence the - 1: with edges 0 and 300,
                // column 0 is paired with 299.
                const int mx = a.l + a.r - 1 - x, my = a.t + a.b - 1 - y;
                ASSERT_EQ(rr.contains(x, y), rr.contains(mx, y))
                    << "left-right at " << x << "," << y;
                ASSERT_EQ(rr.contains(x, y), rr.contains(x, my))
                    << "top-bottom at " << x << "," << y;
            }
    }
}

TEST(RegionShapes, EllipseMatchesThePixelRuleOnLargeBoxes) {
    // The rule written out in 128-bit integers, against boxes of many shapes.
    struct Box {
        int l, t, r, b;
    };
    for (const Box box : {Box{0, 0, 140, 140}, Box{29, 0, 111, 140}, Box{69, 0, 71, 140},
                          Box{-5, 3, 1000, 17}, Box{0, 0, 1, 300}, Box{-300, -301, 300, 301}}) {
        const Region e = Region::ellipse(box.l, box.t, box.r, box.b);
        const __int128 w = box.r - box.l, h = box.b - box.t;
        for (int y = box.t - 1; y <= box.b; ++y)
            for (int x = box.l - 1; x <= box.r; ++x) {
                // Twice the distance from the pixel centre to the middle of the box, which keeps
                // halves out of the sums. For the box from 29 to 111, column 110 gives 221 - 140 =
                // 81, just within the width of 82.
                const __int128 u = 2 * __int128(x) + 1 - (box.l + box.r);
                const __int128 v = 2 * __int128(y) + 1 - (box.t + box.b);
                // The ellipse equation multiplied through by both squared sides, so there is no
                // division and no rounding. A pixel centre exactly on the curve counts as inside.
                const bool in = x >= box.l && x < box.r && y >= box.t && y < box.b &&
                                u * u * h * h + v * v * w * w <= w * w * h * h;
                ASSERT_EQ(e.contains(x, y), in) << x << "," << y;
            }
    }
}

TEST(RegionShapes, AbsurdBoxesStayBounded) {
    // Curved shapes beyond the size limit come back empty; a rectangle, checked further down, is
    // cut to the coordinate limit and keeps its pixels.
    EXPECT_TRUE(Region::ellipse(0, 0, 40000, 10).empty());
    EXPECT_TRUE(Region::round_rect(0, 0, 10, 70000, 5, 5).empty());
    EXPECT_TRUE(Region::ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX).empty());
    EXPECT_TRUE(Region::disc(0, 0, 1e12).empty());
    const IntRect huge = Region::rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX).bounds();
    EXPECT_EQ(huge.left, -Region::kCoordLimit);
    EXPECT_EQ(huge.bottom, Region::kCoordLimit);
    // A far-off but small ellipse is fine.
    EXPECT_EQ(Region::ellipse(1000000, 0, 1000007, 7).area(), Region::ellipse(0, 0, 7, 7).area());
}

TEST(RegionShapes, BandsListRowsWithEqualSpansOnce) {
    const Region r = Region::rect(0, 0, 10, 10).united(Region::rect(0, 10, 10, 20));
    // Rows 0 to 19 all hold the one span from 0 to 10, so the seam between the two rectangles must
    // leave no trace. Checked with ASSERT because the next line reads the first band.
    ASSERT_EQ(bands(r).size(), 1u);
    EXPECT_EQ(bands(r)[0], (Band{0, 20, {{0, 10}}}));
    EXPECT_TRUE(r.is_rect());
}

TEST(RegionShapes, BandsFollowEveryChange) {
    Region r = Region::rect(0, 0, 2, 2);
    ASSERT_EQ(bands(r).size(), 1u);
    r.translate_by(5, 1);
    // Rows 0 to 2 move down by 1 and columns 0 to 2 move right by 5, with the end values still
    // outside.
    EXPECT_EQ(bands(r)[0], (Band{1, 3, {{5, 7}}}));
    Region moved = std::move(r);
    EXPECT_EQ(bands(moved)[0], (Band{1, 3, {{5, 7}}}));
    // The region was moved from just above; giving it a new value makes it usable again.
    r = Region::ellipse(0, 0, 4, 4);
    // The first row, the two equal middle rows and the last row of the 4 x 4 ellipse.
    EXPECT_EQ(bands(r).size(), 3u);
    moved = r;
    EXPECT_EQ(bands(moved), bands(r));
}

TEST(RegionBuilder, JoinsEqualRowsAndTouchingSpans) {
    RegionBuilder b;
    // The two spans touch at 2 and must become one from 0 to 4. Only then is this row equal to the
    // next, so that both share the single band checked below.
    b.add_row(0, {{0, 2}, {2, 4}});
    b.add_row(1, {{0, 4}});
    b.add_row(3, {{5, 6}, {1, 2}}); // unsorted
    b.add_row(2, {{0, 1}});         // out of order, folded in
    const Region r = b.take();
    EXPECT_EQ(picture(r, 0, 0, 7, 4), (Rows{"####...", "####...", "#......", ".#...#."}));
    EXPECT_EQ(bands(r).front(), (Band{0, 2, {{0, 4}}}));
    // Taking the region empties the builder, so a second take finds no rows.
    EXPECT_TRUE(b.take().empty());
}

} // namespace
} // namespace gfx
