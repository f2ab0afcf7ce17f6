// Bitmaps: filling and copying are clipped, and absurd sizes give an empty bitmap.

#include "pixels.h"
#include "platform/gfx/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace gfx {
namespace {

using Rows = std::vector<std::string>;
constexpr COLORREF kInk = RGB(9, 8, 7);

TEST(Bitmap, FillRectIsClipped) {
    Bitmap b(5, 3);
    // Right and bottom edges are exclusive: this asks for x -2..1 and y 1..9, of which x 0..1 and
    // y 1..2 lie on the 5 x 3 bitmap.
    b.fill_rect({-2, 1, 2, 10}, kInk);
    // Lies wholly off the bitmap and must add nothing. Its height, 0 - INT_MIN, does not fit in an
    // int, so clipping cannot rely on a plain int subtraction.
    b.fill_rect({INT_MIN, INT_MIN, INT_MIN + 5, 0}, kInk);
    EXPECT_EQ(test::picture(b, kInk), (Rows{".....", "##...", "##..."}));
}

TEST(Bitmap, BlitIsClippedOnBothSides) {
    const Bitmap src = test::numbered_bitmap(4, 4);
    Bitmap dst(5, 5, kInk);
    // The target (3, -1) belongs to the corner as asked for, (-1, 1), not to the clipped one. The
    // shift is therefore 3 - -1 = 4 across and -1 - 1 = -2 down, and of the clipped source only
    // two pixels land inside, at (4, 0) and (4, 1).
    dst.blit(src, {-1, 1, 3, 9}, 3, -1); // source clipped to x 0..3, y 1..4
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Source (sx, sy) lands at (sx + 4, sy - 2).
            const int sx = x - 4, sy = y + 2;
            const bool copied = sx >= 0 && sx < 3 && sy >= 1 && sy < 4;
            EXPECT_EQ(dst.pixel(x, y), copied ? src.pixel(sx, sy) : kInk) << x << "," << y;
        }
    // Adding a shift to these targets can leave the range of int, so the call also checks that the
    // clipping copes with extreme positions.
    dst.blit(src, src.rect(), INT_MAX, INT_MIN); // far away: nothing
}

TEST(Bitmap, BlitWithinOneBitmapHandlesOverlap) {
    Bitmap b = test::numbered_bitmap(6, 6);
    const Bitmap before = b;
    // Rows 2 and 3 are both source and target. Copied simply from the top down, target row 4 would
    // read source row 2 after it had been overwritten; `before` holds the pixels as they were.
    b.blit(b, {0, 0, 4, 4}, 1, 2);
    for (int y = 2; y < 6; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(b.pixel(x, y), before.pixel(x - 1, y - 2));
    EXPECT_EQ(b.pixel(0, 0), before.pixel(0, 0));
}

TEST(Bitmap, AbsurdSizesGiveAnEmptyBitmap) {
    // 40000 x 1 is few pixels, so there it is the length of a side that is refused. 20000 x 20000
    // would need 400 million pixels, and the product of two INT_MIN does not fit in an int.
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {40000, 1}, {20000, 20000}, {INT_MIN, INT_MIN}}) {
        const Bitmap b(w, h);
        EXPECT_TRUE(b.empty()) << w << " x " << h;
        EXPECT_TRUE(b.pixels().empty());
        EXPECT_TRUE(Bitmap::unfilled(w, h).empty()) << w << " x " << h;
    }
    // One entry for each pixel, with no padding at the ends of rows: 965 * 611 = 589,615.
    EXPECT_EQ(Bitmap(965, 611).pixels().size(), 965u * 611u);
    const Bitmap unfilled = Bitmap::unfilled(965, 611);
    EXPECT_EQ(unfilled.pixels().size(), 965u * 611u);
    // An unfilled bitmap has nothing to be made on demand, so its rows count as made from the
    // start.
    EXPECT_EQ(unfilled.rows_made(), 611);
}

// A copy shares the pixels until either side writes; each way of writing
// leaves the other bitmap as it was.
struct Write {
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing; kInk is a
    // namespace constant and needs no capture.
    void (*apply)(Bitmap&);
};

class CopyOnWrite : public testing::TestWithParam<Write> {};

TEST_P(CopyOnWrite, WritingOneCopyLeavesTheOtherAlone) {
    const Bitmap original = test::numbered_bitmap(4, 3);
    const Bitmap kept = original; // reference pixels, never written
    Bitmap copy = original;
    EXPECT_TRUE(copy.shares_pixels_with(original));
    GetParam().apply(copy);
    EXPECT_FALSE(copy.shares_pixels_with(original));
    // Guards the test itself: a write that stored the values already there would let the checks on
    // `original` pass without proving anything.
    EXPECT_NE(copy, original) << GetParam().what << " wrote nothing";
    EXPECT_EQ(original, kept);
    // `kept` shares its pixels with `original`, so a write into the shared store would change both
    // alike. A bitmap made afresh shares with neither and shows the value that belongs here.
    EXPECT_EQ(original.pixel(1, 1), test::numbered_bitmap(4, 3).pixel(1, 1));
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, CopyOnWrite,
                         testing::Values(Write{"set_pixel",
                                               [](Bitmap& b) { b.set_pixel(1, 1, kInk); }},
                                         Write{"row", [](Bitmap& b) { b.row(2)[3] = kInk; }},
                                         Write{"pixels", [](Bitmap& b) { b.pixels()[0] = kInk; }},
                                         Write{"fill", [](Bitmap& b) { b.fill(kInk); }},
                                         Write{"fill_rect",
                                               [](Bitmap& b) {
                                                   b.fill_rect({0, 0, 2, 2}, kInk);
                                               }},
                                         Write{"blit",
                                               [](Bitmap& b) {
                                                   b.blit(Bitmap(2, 2, kInk), {0, 0, 2, 2}, 1, 1);
                                               }},
                                         Write{"blit from itself",
                                               [](Bitmap& b) {
                                                   // Source and target are one object whose pixels are
                                                   // still shared with `original` when the call starts.
                                                   // Giving it pixels of its own must not spoil the
                                                   // source being read.
                                                   b.blit(b, {0, 0, 2, 2}, 2, 1);
                                               }}),
                         [](const auto& info) {
                             // Test names cannot hold spaces, so "blit from itself" becomes
                             // "blit_from_itself".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(Bitmap, MovedFromIsEmpty) {
    Bitmap a(3, 3, kInk);
    Bitmap b = std::move(a);
    EXPECT_TRUE(a.empty()); // NOLINT(bugprone-use-after-move): the point of the test
    EXPECT_TRUE(a.pixels().empty());
    EXPECT_EQ(b.pixel(2, 2), kInk);
    // Empty bitmaps are equal whatever size was asked for; the 7 leaves no trace.
    EXPECT_EQ(Bitmap(), Bitmap(0, 7));
}

TEST(OnDemand, RowsAreMadeAsFarAsTheyAreRead) {
    int made = 0;
    // Const matters here: on a const bitmap row() only reads and makes the rows it needs, while
    // the writing form makes them all.
    const Bitmap b = test::numbered_on_demand(5, 8, &made);
    EXPECT_EQ(made, 0);
    // Rows are made from the top down, so reading y = 3 makes rows 0 to 3, four in all.
    EXPECT_EQ(b.pixel(2, 3), test::numbered_bitmap(5, 8).pixel(2, 3));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(b.row(1)[4], test::numbered_bitmap(5, 8).pixel(4, 1)); // already made
    EXPECT_EQ(made, 4);
    // The end is exclusive: rows 4 and 5 are made, which brings the count to 6.
    b.rows(4, 6); // a band to step through by pointer is made in full
    EXPECT_EQ(b.rows_made(), 6);
    EXPECT_EQ(b, test::numbered_bitmap(5, 8)); // comparing reads every row
    EXPECT_EQ(made, 8);
}

TEST(OnDemand, CopiesShareTheMakingAndAWriteMakesEverythingFirst) {
    int made = 0;
    const Bitmap original = test::numbered_on_demand(4, 6, &made);
    Bitmap copy = original;
    copy.row(2); // row() of a bitmap that is not const is for writing: all rows are made
    EXPECT_EQ(made, 6);
    // The write gave `copy` pixels of its own, and `original` must still show the numbered ones.
    EXPECT_FALSE(copy.shares_pixels_with(original));
    EXPECT_EQ(original, test::numbered_bitmap(4, 6));

    int made_again = 0;
    const Bitmap lazy = test::numbered_on_demand(4, 6, &made_again);
    const Bitmap shared = lazy;
    // Row 1 needs rows 0 and 1, and `lazy` reports both as made though it was never read itself.
    shared.row(1); // read through one copy: made once, for both
    EXPECT_EQ(lazy.rows_made(), 2);
    Bitmap cleared = lazy;
    cleared.fill(kInk); // overwrites everything: nothing to make
    // Stays at the two rows read above: the other four would be overwritten by the fill before
    // anyone saw them.
    EXPECT_EQ(made_again, 2);
    EXPECT_EQ(cleared, Bitmap(4, 6, kInk));
}

// Filled on demand: the same pixels as a bitmap filled at once, whichever way
// it is first used (read a row, read all, write, copy, fill again, draw over).
TEST(FilledOnDemand, GivesThePixelsOfAFilledBitmapHoweverItIsUsed) {
    // A const integer with a constant initializer can be used in a lambda without capture, which
    // the conversion to the function pointer in Case requires.
    const COLORREF kOther = RGB(1, 2, 3);
    struct Case {
        const char* use;
        void (*apply)(Bitmap&);
        int rows_made; // after the use, of 300
    };
    // Reading makes rows from the top to the last one needed: row 4 gives 5, and the band 10 to 20
    // gives 20, not 10. Changing part of the bitmap makes all 300, wherever the change is. A new
    // fill makes none, as it replaces the colour of everything.
    const Case cases[] = {
        {"untouched", [](Bitmap&) {}, 0},
        {"one row read", [](Bitmap& b) { std::as_const(b).row(4); }, 5},
        {"a band read", [](Bitmap& b) { std::as_const(b).rows(10, 20); }, 20},
        {"a pixel written", [](Bitmap& b) { b.set_pixel(7, 250, kOther); }, 300},
        {"a rectangle filled", [](Bitmap& b) { b.fill_rect({2, 3, 9, 290}, kOther); }, 300},
        {"filled again", [](Bitmap& b) { b.fill(kOther); }, 0},
        {"drawn over from a copy", [](Bitmap& b) { b.blit(Bitmap(20, 20, kOther), {0, 0, 20, 20}, 5, 280); },
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        Bitmap lazy = Bitmap::filled_on_demand(300, 300, kInk);
        Bitmap eager(300, 300, kInk);
        c.apply(lazy);
        c.apply(eager);
        // Must come before the comparisons, which read the whole bitmap and would bring the count
        // to 300.
        EXPECT_EQ(lazy.rows_made(), c.rows_made);
        const Bitmap copy = lazy; // a copy shares the rows still to be made
        EXPECT_EQ(copy, eager);   // comparing reads every row
        EXPECT_EQ(lazy, eager);
    }
    EXPECT_TRUE(Bitmap::filled_on_demand(0, 4, kInk).empty());
    EXPECT_EQ(Bitmap::filled_on_demand(1, 1, kInk).pixel(0, 0), kInk);
}

TEST(OnDemand, OutOfRangeSizesGiveAnEmptyBitmap) {
    int made = 0;
    EXPECT_TRUE(test::numbered_on_demand(0, 5, &made).empty());
    EXPECT_TRUE(test::numbered_on_demand(40000, 40000, &made).empty());
    // Without a maker there could be no rows, so the bitmap is empty even though 3 x 3 is a good
    // size.
    EXPECT_TRUE(Bitmap::made_on_demand(3, 3, nullptr).empty());
    EXPECT_EQ(made, 0);
}

TEST(IntRect, IntersectionOfDisjointRectsIsEmpty) {
    EXPECT_EQ((IntRect{0, 0, 5, 5}.intersected({2, 3, 9, 9})), (IntRect{2, 3, 5, 5}));
    // The right edge is exclusive: the first rectangle ends at x = 4 and the second starts at 5,
    // so they touch but share no pixel.
    EXPECT_TRUE((IntRect{0, 0, 5, 5}.intersected({5, 0, 9, 9})).empty());
}

TEST(IntRect, UnionHoldsBothAndAnEmptyRectAddsNothing) {
    // An empty rectangle is ignored even when its coordinates lie elsewhere. Taking plain minimums
    // and maximums, {} would pull the corner (2, 3) to (0, 0), and {50, 50, 50, 60} would stretch
    // the result to 50 and 60.
    const struct {
        IntRect a, b, united;
    } cases[] = {
        {{0, 0, 5, 5}, {2, 3, 9, 9}, {0, 0, 9, 9}},
        {{0, 0, 2, 2}, {7, 8, 9, 9}, {0, 0, 9, 9}},
        {{-4, 1, 2, 3}, {0, -6, 1, 2}, {-4, -6, 2, 3}},
        {{}, {2, 3, 9, 9}, {2, 3, 9, 9}},
        {{2, 3, 9, 9}, {50, 50, 50, 60}, {2, 3, 9, 9}}, // no width: empty
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        // Both orders are tried, so that the empty rectangle stands on either side.
        EXPECT_EQ(c.a.united(c.b), c.united);
        EXPECT_EQ(c.b.united(c.a), c.united);
    }
}

TEST(IntRect, ContainsARectWithinItsEdges) {
    const IntRect r{0, 0, 10, 10};
    // Edges may coincide, so a rectangle contains itself; a right edge of 11 against 10 is already
    // outside.
    EXPECT_TRUE(r.contains(IntRect{0, 0, 10, 10}));
    EXPECT_TRUE(r.contains(IntRect{2, 3, 4, 5}));
    EXPECT_FALSE(r.contains(IntRect{2, 3, 11, 5}));
    EXPECT_FALSE(r.contains(IntRect{-1, 0, 4, 5}));
    EXPECT_FALSE((IntRect{2, 3, 4, 5}).contains(r));
}

} // namespace
} // namespace gfx
