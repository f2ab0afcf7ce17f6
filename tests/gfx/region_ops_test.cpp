// Combining regions through handles: every mode against a pixel-by-pixel model,
// with the destination also serving as an operand.

#include "pixels.h"
#include "platform/gfx/gdi.h"
#include "tests/gfx/handle_calls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gfx {
namespace {

using test::picture_from_bands;
using Rows = std::vector<std::string>;

// Each pair of shapes is turned into rows of '#' and '.', the rows are combined pixel by pixel
// with plain logic, and the region made by CombineRgn is held against the result. The returned
// type and the stored bands are checked too, once with a separate destination and once with each
// operand as the destination. After the table come single tests for copying, unknown modes, the
// shapes of a phase drawing, moving and point tests. The last test compares the rectangle
// overloads with the general merge. Regions made through handles are deleted by the test that made
// them.
constexpr int kX0 = -2, kY0 = -2, kW = 44, kH = 44; // the window every case fits in

// Holds functions that make the operands and not the handles themselves, because a combine may
// overwrite an operand and each round needs a fresh pair.
struct Operands {
    const char* name;
    std::function<HRGN()> a, b;
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes.
void PrintTo(const Operands& o, std::ostream* os) {
    *os << o.name;
}

// The truth table for one pixel. A pixel in both operands stays for RGN_AND and RGN_OR and goes
// for RGN_XOR and RGN_DIFF. The default is the answer for a copy, which is the first operand.
bool model(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return a;
    }
}

// Both pictures use the same window, so equal indices mean the same pixel. They come from the
// bands and not from contains(), which keeps the point lookup out of the expected result.
Rows expected_picture(const Region& a, const Region& b, int mode) {
    const Rows pa = picture_from_bands(a, kX0, kY0, kW, kH);
    const Rows pb = picture_from_bands(b, kX0, kY0, kW, kH);
    Rows out = pa;
    for (std::size_t y = 0; y < out.size(); ++y)
        for (std::size_t x = 0; x < out[y].size(); ++x)
            out[y][x] = model(mode, pa[y][x] == '#', pb[y][x] == '#') ? '#' : '.';
    return out;
}

// Finds the bounding box and the number of set pixels; the region is a rectangle exactly when the
// pixels fill the box. Two 20 x 20 squares that overlap in 10 x 15 pixels cover 650 of a 30 x 25
// box, which holds 750, so their union is COMPLEXREGION.
int expected_type(const Rows& rows) {
    int top = -1, bottom = -1, left = 1 << 20, right = -1;
    long long count = 0;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == '#') {
                if (top < 0) top = y;
                bottom = y + 1;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                ++count;
            }
    // Must come before the comparison: with nothing set, the box has height 0 and area 0, which
    // would equal the count and pass for a rectangle.
    if (count == 0) return NULLREGION;
    return count == (long long)(bottom - top) * (right - left) ? SIMPLEREGION : COMPLEXREGION;
}

// Supplies the end of each test name, so it may only use letters, digits and underscores. The
// default stands for RGN_DIFF, the one other mode in the table.
std::string mode_name(int mode) {
    switch (mode) {
    case RGN_AND:
        return "and";
    case RGN_OR:
        return "or";
    case RGN_XOR:
        return "xor";
    default:
        return "diff";
    }
}

class CombineModes : public ::testing::TestWithParam<std::tuple<Operands, int>> {
  protected:
    // The starting count is taken when the fixture is constructed, before the test body makes its
    // operands. GoogleTest builds a new fixture for each parameter.
    void TearDown() override { EXPECT_EQ(live_region_count(), m_live_before); }
    int m_live_before = live_region_count();
};

TEST_P(CombineModes, MatchThePixelModelWhateverTheDestination) {
    const auto& [ops, mode] = GetParam();
    // dest separate, dest = a, dest = b
    for (int which = 0; which < 3; ++which) {
        const HRGN a = ops.a(), b = ops.b();
        // Copies taken before the combine, since in two of the three rounds it overwrites one of
        // the operands.
        const Region ra = *region_of(a), rb = *region_of(b);
        const Rows expected = expected_picture(ra, rb, mode);
        // The separate destination starts out empty; in the other rounds it is the same handle as
        // an operand, so the result must be complete before it is stored.
        const HRGN dest = which == 0 ? CreateRectRgn(0, 0, 0, 0) : which == 1 ? a : b;
        const int type = CombineRgn(dest, a, b, mode);
        const Region& result = *region_of(dest);
        EXPECT_EQ(picture_from_bands(result, kX0, kY0, kW, kH), expected)
            << "destination " << which;
        // The type is worked out from the expected pixels and not from the result, so a wrong
        // region can't confirm its own type.
        EXPECT_EQ(type, expected_type(expected)) << "destination " << which;
        // A canonical result: the same pixels built row by row compare equal.
        RegionBuilder rows;
        // Adds each pixel as a span one wide and leaves the joining to the builder: four
        // neighbouring pixels have to end up as one span, and equal rows as one band. The window
        // doesn't limit this comparison, so a stray pixel outside it, which the picture would
        // drop, fails here.
        for (int y = 0; y < kH; ++y) {
            std::vector<Region::Span> spans;
            for (int x = 0; x < kW; ++x)
                if (expected[std::size_t(y)][std::size_t(x)] == '#')
                    spans.push_back({kX0 + x, kX0 + x + 1});
            rows.add_row(kY0 + y, spans);
        }
        EXPECT_EQ(result, rows.take()) << "destination " << which;
        // The operand that is not the destination is untouched.
        if (which != 1) {
            EXPECT_EQ(*region_of(a), ra);
        }
        if (which != 2) {
            EXPECT_EQ(*region_of(b), rb);
        }
        DeleteObject(a);
        DeleteObject(b);
        // In the other rounds the destination is one of the operands and is already deleted.
        if (which == 0) DeleteObject(dest);
    }
}

// Ten pairs with four modes make forty tests. Touching and stacked rectangles are there because
// their union must join into a single rectangle, and the empty ellipse because it must act as no
// pixels at all.
INSTANTIATE_TEST_SUITE_P(
    Table, CombineModes,
    ::testing::Combine(
        ::testing::Values(
            Operands{"overlapping_rects", [] { return CreateRectRgn(0, 0, 20, 20); },
                     [] { return CreateRectRgn(10, 5, 30, 25); }},
            Operands{"disjoint_rects", [] { return CreateRectRgn(0, 0, 10, 10); },
                     [] { return CreateRectRgn(20, 20, 30, 30); }},
            Operands{"touching_rects", [] { return CreateRectRgn(0, 0, 10, 10); },
                     [] { return CreateRectRgn(10, 0, 20, 10); }},
            Operands{"stacked_rects", [] { return CreateRectRgn(0, 0, 10, 10); },
                     [] { return CreateRectRgn(0, 10, 10, 20); }},
            Operands{"nested_rects", [] { return CreateRectRgn(0, 0, 40, 40); },
                     [] { return CreateRectRgn(10, 10, 20, 20); }},
            Operands{"ellipse_and_half", [] { return CreateEllipticRgn(0, 40, 40, 0); },
                     [] { return CreateRectRgn(0, 0, 20, 40); }},
            Operands{"crossing_ellipses", [] { return CreateEllipticRgn(0, 0, 40, 40); },
                     [] { return CreateEllipticRgn(12, 0, 28, 40); }},
            Operands{"ellipse_and_ring", [] { return CreateEllipticRgn(5, 5, 35, 35); },
                     [] {
                         // The ring is built in place in the outer shape. The inner handle has to
                         // be deleted here, as nobody else knows it, while the outer one passes to
                         // the test, which deletes it.
                         const HRGN outer = CreateRoundRectRgn(0, 0, 40, 40, 20, 20);
                         const HRGN inner = CreateEllipticRgn(10, 10, 30, 30);
                         CombineRgn(outer, outer, inner, RGN_DIFF);
                         DeleteObject(inner);
                         return outer;
                     }},
            Operands{"with_empty", [] { return CreateEllipticRgn(0, 0, 30, 20); },
                     [] { return CreateEllipticRgn(70, 0, 70, 140); }},
            Operands{"same_region", [] { return CreateEllipticRgn(0, 0, 30, 20); },
                     [] { return CreateEllipticRgn(0, 0, 30, 20); }}),
        ::testing::Values(RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + mode_name(std::get<1>(info.param));
    });

TEST(CombineRgn, CopyTakesTheFirstOperandAndIgnoresTheSecond) {
    const HRGN dest = CreateRectRgn(0, 0, 5, 5);
    const HRGN src = CreateEllipticRgn(0, 0, 9, 7);
    // The second handle is 0, which names no region; the copy returns before that operand is
    // looked up.
    EXPECT_EQ(CombineRgn(dest, src, 0, RGN_COPY), COMPLEXREGION);
    EXPECT_EQ(*region_of(dest), *region_of(src));
    // Copying a region onto itself leaves it as it is and still reports its type.
    EXPECT_EQ(CombineRgn(dest, dest, 0, RGN_COPY), COMPLEXREGION);
    DeleteObject(dest);
    DeleteObject(src);
}

TEST(CombineRgn, UnknownModeFailsAndChangesNothing) {
    const HRGN a = CreateRectRgn(0, 0, 5, 5), b = CreateRectRgn(3, 3, 8, 8);
    const Region before = *region_of(a);
    // Both handles are live, so the mode alone causes the failure. The destination is also the
    // first operand, so a result stored too early would show below.
    for (int mode : {0, 6, -1, 99})
        EXPECT_EQ(CombineRgn(a, a, b, mode), RGN_ERROR) << mode;
    EXPECT_EQ(*region_of(a), before);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(CombineRgn, LitRegionOfAWaxingCrescent) {
    // The visible phase at 29: the left half and the terminator ellipse.
    const HRGN whole = CreateRectRgn(0, 0, 140, 140);
    // Top and bottom are given in reverse; the comparison below uses the same box the right way
    // round and expects equal regions.
    const HRGN ellipse = CreateEllipticRgn(29, 140, 111, 0);
    EXPECT_EQ(CombineRgn(whole, whole, ellipse, RGN_AND), COMPLEXREGION);
    const HRGN half = CreateRectRgn(0, 0, 70, 140);
    EXPECT_EQ(CombineRgn(whole, whole, half, RGN_OR), COMPLEXREGION);
    const Region& r = *region_of(whole);
    EXPECT_EQ(r, Region::ellipse(29, 0, 111, 140).united(Region::rect(0, 0, 70, 140)));
    EXPECT_EQ(r.bounds(), (IntRect{0, 0, 111, 140}));
    // Row 70 is one of the two middle rows, where the ellipse reaches its full width: column 110
    // is its last, as the right edge 111 is outside.
    EXPECT_TRUE(r.contains(110, 70));
    EXPECT_FALSE(r.contains(111, 70));
    DeleteObject(whole);
    DeleteObject(ellipse);
    DeleteObject(half);
}

TEST(CombineRgn, EmptyEllipseLeavesExactlyOneHalf) {
    const HRGN whole = CreateRectRgn(0, 0, 140, 140);
    const HRGN ellipse = CreateEllipticRgn(70, 140, 70, 0);
    // An empty result is a success with a type of its own, not RGN_ERROR. The union that follows
    // then adds the half to nothing and gives a plain rectangle.
    EXPECT_EQ(CombineRgn(whole, whole, ellipse, RGN_AND), NULLREGION);
    const HRGN half = CreateRectRgn(0, 0, 70, 140);
    EXPECT_EQ(CombineRgn(whole, whole, half, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(*region_of(whole), Region::rect(0, 0, 70, 140));
    DeleteObject(whole);
    DeleteObject(ellipse);
    DeleteObject(half);
}

TEST(OffsetRgn, MovesEveryPixelAndClampsAtTheCoordinateLimit) {
    const HRGN r = CreateEllipticRgn(0, 0, 9, 7);
    const Region before = *region_of(r);
    EXPECT_EQ(OffsetRgn(r, 5, -3), COMPLEXREGION);
    EXPECT_EQ(*region_of(r), before.translated(5, -3));
    // Undoing the shift turns (9, 0) into (4, 3), the middle of the ellipse, and (4, 0) into (-1,
    // 3), just left of it.
    EXPECT_TRUE(PtInRegion(r, 9, 0));
    EXPECT_FALSE(PtInRegion(r, 4, 0));
    // Partly past the coordinate limit: the part beyond is squashed onto it.
    EXPECT_EQ(OffsetRgn(r, Region::kCoordLimit - 8, 0), COMPLEXREGION);
    EXPECT_EQ(region_of(r)->bounds().right, Region::kCoordLimit);
    // The left edge was at 5 after the first move, and 5 + limit - 8 is limit - 3. The right edge
    // would be at limit + 6 and is held at the limit.
    EXPECT_EQ(region_of(r)->bounds().left, Region::kCoordLimit - 3);
    // The handle stays valid when its region has become empty, so the answer is NULLREGION. The
    // sum of edge and offset is more than an int can hold.
    EXPECT_EQ(OffsetRgn(r, 2147483647, 2147483647), NULLREGION); // wholly beyond: nothing left
    EXPECT_EQ(OffsetRgn(r, -2147483647, 0), NULLREGION);
    DeleteObject(r);
}

TEST(PtInRegion, RightAndBottomEdgesAreOutside) {
    const HRGN r = CreateRectRgn(10, 20, 30, 40);
    EXPECT_TRUE(PtInRegion(r, 10, 20));
    EXPECT_TRUE(PtInRegion(r, 29, 39));
    // Each of these two points breaks one edge only, first the right and then the bottom.
    EXPECT_FALSE(PtInRegion(r, 30, 39));
    EXPECT_FALSE(PtInRegion(r, 29, 40));
    EXPECT_FALSE(PtInRegion(r, 9, 25));
    DeleteObject(r);
}

// Clipping to a rectangle, or cutting one out, in one pass gives what the
// general merge with that rectangle gives, band for band: shapes with curves,
// holes and several spans a band, against rectangles across, inside, beside
// and beyond them.
TEST(RegionWithRect, SameAsTheMergeWithTheRectangle) {
    // The hole gives the middle rows two spans each, so a rectangle can cut one span and miss the
    // other.
    const Region ring =
        Region::round_rect(0, 0, 40, 40, 20, 20).subtracted(Region::ellipse(10, 10, 30, 30));
    // The two cut-outs overlap between columns 26 and 30. Near their top and bottom the rounded
    // corners leave a piece standing between them, which makes three spans; in the middle rows
    // only the two outer ones are left.
    const Region two_lenses = Region::rect(0, 0, 60, 24)
                                  .subtracted(Region::round_rect(2, 3, 30, 21, 16, 16))
                                  .subtracted(Region::round_rect(26, 3, 56, 21, 16, 16));
    const Region shapes[] = {
        Region(),   Region::rect(3, 4, 17, 9),     Region::ellipse(0, 0, 31, 17), ring,
        two_lenses, two_lenses.translated(-30, 50)};
    // Among these are empty rectangles, strips one pixel wide or high, one equal to a shape in the
    // list, some that only touch an edge, and the whole coordinate range. With an empty one the
    // intersection is empty and the subtraction changes nothing.
    const IntRect rects[] = {
        {0, 0, 40, 40},
        {-5, -5, 100, 100},
        {10, 10, 30, 30},
        {15, -3, 16, 60},
        {-3, 19, 70, 20},
        {0, 0, 0, 10},
        {5, 5, 5, 5},
        {40, 0, 50, 40},
        {0, 40, 40, 50},
        {-20, 45, 10, 80},
        {12, 2, 28, 22},
        {29, 0, 31, 24},
        {3, 4, 17, 9},
        {0, 9, 60, 15},
        {-1, 0, 3, 24},
        {2, 3, 30, 21},
        {-Region::kCoordLimit, -Region::kCoordLimit, Region::kCoordLimit, Region::kCoordLimit},
    };
    for (const Region& shape : shapes)
        for (const IntRect& r : rects) {
            // The same rectangle as a Region, which selects the general overload for the
            // comparison.
            const Region rect = Region::rect(r.left, r.top, r.right, r.bottom);
            const std::string where = "rect " + std::to_string(r.left) + "," +
                                      std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                                      std::to_string(r.bottom) + " on a shape of " +
                                      std::to_string(shape.band_count()) + " bands";
            EXPECT_EQ(shape.intersected(r), shape.intersected(rect)) << where;
            EXPECT_EQ(shape.subtracted(r), shape.subtracted(rect)) << where;
        }
}

} // namespace
} // namespace gfx
