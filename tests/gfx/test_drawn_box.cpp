// What a context reports as drawn: a box around every pixel its drawing
// changed, so that a panel can repaint just that.

#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace gfx {
namespace {

// Tests of the box a context keeps around what its drawing calls changed. Each case draws on a
// fresh bitmap, and the reported box is compared with a fixed expectation and with the pixels that
// really differ from a copy made beforehand. The report may be larger than the change but never
// smaller, since a repaint of just that box would otherwise miss pixels. The later tests follow
// the box over time: it grows from call to call, is emptied by taking it, survives peeking, and is
// dropped when the context is retargeted or released.
constexpr COLORREF kGround = RGB(0, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);

// The smallest box around every pixel that differs between two bitmaps.
IntRect changed_pixels(const Bitmap& before, const Bitmap& after) {
    IntRect box;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                const IntRect p{x, y, x + 1, y + 1};
                // The first changed pixel replaces the empty box instead of stretching it, so the
                // edges an empty box happens to hold never enter the minimum and maximum.
                box = box.empty() ? p
                                  : IntRect{std::min(box.left, x), std::min(box.top, y),
                                            std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
            }
    return box;
}

bool inside(const IntRect& inner, const IntRect& outer) {
    // A change of nothing fits in any box, even an empty one. That lets the cases that draw
    // nothing go through the same check.
    return inner.empty() || (inner.left >= outer.left && inner.top >= outer.top &&
                             inner.right <= outer.right && inner.bottom <= outer.bottom);
}

struct Case {
    std::string what;
    // A std::function is used because some cases capture a transform. Both contexts are always
    // passed, and cases that copy nothing ignore the source.
    std::function<void(HDC dc, HDC source)> draw;
    IntRect expected; // the box reported on a 40 x 30 bitmap
};

TEST(DrawnBox, EachCallReportsABoxAroundWhatItChanged) {
    // The lambdas below capture both transforms by reference, so they have to outlive the table of
    // cases.
    const XFORM turn{0.8f, 0.6f, -0.6f, 0.8f, 5, 3};
    const XFORM shift{1, 0, 0, 1, 4, -2};
    const Case cases[] = {
        {"a rectangle", [](HDC dc, HDC) { Rectangle(dc, 2, 3, 10, 8); }, {2, 3, 10, 8}},
        {"an ellipse", [](HDC dc, HDC) { Ellipse(dc, 5, 5, 15, 12); }, {5, 5, 15, 12}},
        {"a rectangle given right to left",
         [](HDC dc, HDC) { Rectangle(dc, 10, 8, 2, 3); },
         {2, 3, 10, 8}},
        {"a region filled",
         [](HDC dc, HDC) {
             const HRGN r = CreateEllipticRgn(20, 10, 30, 20);
             FillRgn(dc, r, kInk);
             DeleteObject(r);
         },
         {20, 10, 30, 20}},
        {"a copy, clipped at the edge",
         [](HDC dc, HDC source) { TransparentBlt(dc, 35, 25, 10, 10, source, 0, 0, 4, 4, kGround); },
         {35, 25, 40, 30}},
        {"a copy through a whole-pixel shift",
         [&](HDC dc, HDC source) {
             // The shift adds (4, -2), so the target (0, 4)-(6, 10) becomes (4, 2)-(10, 8). The
             // box stays exact because whole pixels map to whole pixels.
             SetGraphicsMode(dc, GM_ADVANCED);
             SetWorldTransform(dc, &shift);
             TransparentBlt(dc, 0, 4, 6, 6, source, 0, 0, 4, 4, kGround);
         },
         {4, 2, 10, 8}},
        {"a copy through a turn: all of it",
         [&](HDC dc, HDC source) {
             // Through a rotation the copy reports the entire bitmap rather than a tight box
             // around the turned square.
             SetGraphicsMode(dc, GM_ADVANCED);
             SetWorldTransform(dc, &turn);
             TransparentBlt(dc, 0, 0, 6, 6, source, 0, 0, 4, 4, kGround);
         },
         {0, 0, 40, 30}},
        {"a shape far outside", [](HDC dc, HDC) { Rectangle(dc, 100, 100, 120, 120); }, {}},
        {"a copy at the far end of the coordinates",
         [](HDC dc, HDC source) {
             // The target's far edge is INT_MAX - 2 + 10, which does not fit an int. If it wrapped
             // round, the copy could seem to reach the bitmap.
             TransparentBlt(dc, INT_MAX - 2, INT_MAX - 2, 10, 10, source, 0, 0, 4, 4, kGround);
         },
         {}},
        {"a call that fails", [](HDC dc, HDC) { TransparentBlt(dc, 0, 0, 0, 5, dc, 0, 0, 1, 1, 0); }, {}},
        {"nothing drawn", [](HDC, HDC) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(40, 30, kGround);
        // The picture holds only ink, which differs from the transparent colour kGround, so no
        // source pixel is skipped in the copies.
        Bitmap picture(4, 4, kInk);
        const HDC dc = create_dc(&bitmap), source = create_dc(&picture);
        SetDCPen(dc, kInk, 2);
        SetDCBrush(dc, RGB(0, 0, 200), true);
        // This has to be a copy taken before the draw call, as it is the only record of the old
        // pixels.
        const Bitmap before = bitmap;
        c.draw(dc, source);
        const IntRect drawn = take_drawn(dc);
        EXPECT_EQ(drawn, c.expected);
        // Containment is enough here, because the rotated copy reports more than it touches.
        EXPECT_TRUE(inside(changed_pixels(before, bitmap), drawn));
        EXPECT_EQ(take_drawn(dc), IntRect{}); // taken: the next call starts afresh
        release_dc(dc);
        release_dc(source);
    }
}

TEST(DrawnBox, CallsAddUpUntilTakenAndPeekingLeavesThem) {
    Bitmap bitmap(40, 30, kGround);
    const HDC dc = create_dc(&bitmap);
    Rectangle(dc, 2, 2, 4, 4);
    Ellipse(dc, 20, 10, 30, 20);
    // The box joins (2, 2)-(4, 4) with (20, 10)-(30, 20), so it also covers the untouched space
    // between the two shapes.
    EXPECT_EQ(peek_drawn(dc), (IntRect{2, 2, 30, 20}));
    EXPECT_EQ(take_drawn(dc), (IntRect{2, 2, 30, 20}));
    Rectangle(dc, 5, 6, 7, 8);
    // Only the new rectangle is reported, which shows that the take above emptied the box.
    EXPECT_EQ(take_drawn(dc), (IntRect{5, 6, 7, 8}));
    release_dc(dc);
}

TEST(DrawnBox, AContextAimedElsewhereOrGoneReportsNothing) {
    Bitmap a(40, 30, kGround), b(10, 10, kGround);
    const HDC dc = create_dc(&a);
    Rectangle(dc, 0, 0, 20, 20);
    retarget_dc(dc, &b);
    // The rectangle was drawn on the first bitmap, and its box would even reach beyond the 10 x 10
    // bitmap the context now draws on, so aiming elsewhere forgets it.
    EXPECT_EQ(take_drawn(dc), IntRect{});
    release_dc(dc);
    EXPECT_EQ(take_drawn(dc), IntRect{});
    EXPECT_EQ(peek_drawn(12345), IntRect{});
}

} // namespace
} // namespace gfx
