// Handles that name nothing make every call fail and change nothing, and no
// region outlives the code that made it.

#include "platform/gfx/gdi.h"
#include "tests/gfx/handle_calls.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace gfx {
namespace {

// The tests here use handles that were deleted, never issued or belong to the other kind of
// object, and check that each call reports failure and leaves live objects as they were. The
// fixture notes the number of live regions before a test and compares it afterwards, so a test
// that forgets to delete a region fails even when its own checks pass. Contexts are outside that
// count, so a test that cares about them counts them itself. The last tests move the mark from
// which handle numbers are given out, which is state shared by the whole process.
class Handles : public ::testing::Test {
  protected:
    void SetUp() override { m_regions_before = live_region_count(); }
    void TearDown() override { EXPECT_EQ(live_region_count(), m_regions_before); }
    int m_regions_before = 0;
};

// A region that existed and was deleted, and values never handed out.
std::vector<HRGN> dead_regions() {
    // The region is deleted at once and only its number is kept. EXPECT is used because the ASSERT
    // macros can only return from a void function.
    const HRGN stale = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(DeleteObject(stale));
    return {stale, 0, 1, 7, 0xFFFFFFFFu};
}

TEST_F(Handles, RegionCallsOnDeadHandlesFailAndChangeNothing) {
    const HRGN live = CreateEllipticRgn(0, 0, 20, 10);
    // A copy and not a reference, so that a change made in place would show in the comparison at
    // the end of each round.
    const Region before = *region_of(live);
    for (const HRGN dead : dead_regions()) {
        SCOPED_TRACE(dead);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
            // RGN_COPY never looks at its second operand, so a dead one there would not fail. That
            // round uses RGN_AND instead.
            EXPECT_EQ(CombineRgn(live, live, dead, mode == RGN_COPY ? RGN_AND : mode), RGN_ERROR);
            EXPECT_EQ(CombineRgn(live, dead, live, mode), RGN_ERROR);
            EXPECT_EQ(CombineRgn(dead, live, live, mode), RGN_ERROR);
        }
        EXPECT_EQ(OffsetRgn(dead, 1, 1), RGN_ERROR);
        EXPECT_FALSE(PtInRegion(dead, 0, 0));
        EXPECT_FALSE(DeleteObject(dead));
        EXPECT_EQ(region_of(dead), nullptr);
        EXPECT_FALSE(take_region(dead).has_value());
        EXPECT_EQ(*region_of(live), before);
    }
    DeleteObject(live);
}

TEST_F(Handles, AreNeverHandedOutTwice) {
    // Regions and contexts go into one set, so a number shared between the two kinds would fail as
    // well.
    std::set<std::uint32_t> seen;
    Bitmap bitmap(4, 4);
    for (int i = 0; i < 200; ++i) {
        const HRGN r = CreateRectRgn(0, 0, i, i);
        const HDC dc = create_dc(&bitmap);
        EXPECT_TRUE(seen.insert(r).second);
        EXPECT_TRUE(seen.insert(dc).second);
        // Both objects are freed in each round, so a freed number is there to be reused if the
        // numbering allowed it.
        DeleteObject(r);
        release_dc(dc);
    }
}

TEST_F(Handles, ShapeCallsWithAbsurdBoxesFailWithoutAHandle) {
    // 32768 is one more than the widest ellipse accepted, which is made below with a width of
    // 32767.
    EXPECT_EQ(CreateEllipticRgn(0, 0, 32768, 10), 0u);
    EXPECT_EQ(CreateEllipticRgn(INT_MIN, 0, INT_MAX, 10), 0u);
    EXPECT_EQ(CreateRoundRectRgn(0, -40000, 10, 0, 4, 4), 0u);
    const HRGN largest = CreateEllipticRgn(0, 0, 32767, 3);
    EXPECT_NE(largest, 0u);
    EXPECT_GT(region_of(largest)->area(), 0);
    DeleteObject(largest);
    // A plain rectangle is cut to the coordinate limit where the curved shapes are refused.
    const HRGN clamped = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(region_of(clamped)->bounds(), (IntRect{-Region::kCoordLimit, -Region::kCoordLimit,
                                                     Region::kCoordLimit, Region::kCoordLimit}));
    DeleteObject(clamped);
}

TEST_F(Handles, RepeatedPhaseUpdatesLeaveOnlyTheRegionsTheyHandOver) {
    // The shape of a phase update: three regions made, two deleted, one handed
    // to a window, which lets go of the one it held before.
    HRGN owned = 0;
    for (int v = 0; v <= 280; ++v) {
        const HRGN whole = CreateRectRgn(0, 0, 140, 140);
        // The sides cross once the remainder passes 70: 29 gives 29 to 111, 111 gives the same box
        // reversed, and 70 gives an empty ellipse.
        const HRGN ellipse = CreateEllipticRgn(v % 141, 140, 140 - v % 141, 0);
        CombineRgn(whole, whole, ellipse, RGN_AND);
        const HRGN half = CreateRectRgn(0, 0, 70, 140);
        CombineRgn(whole, whole, half, RGN_OR);
        DeleteObject(ellipse);
        DeleteObject(half);
        if (owned) {
            // Taking the region out ends its handle, so only the new one is left and the count
            // below stays at one more than at the start.
            EXPECT_TRUE(take_region(owned).has_value());
        }
        owned = whole;
        EXPECT_EQ(live_region_count(), m_regions_before + 1);
    }
    EXPECT_TRUE(DeleteObject(owned));
}

TEST_F(Handles, ContextCallsOnDeadHandlesFailAndChangeNothing) {
    Bitmap bitmap(8, 8, RGB(1, 2, 3));
    const Bitmap before = bitmap;
    const HDC stale = create_dc(&bitmap);
    release_dc(stale);
    const HDC live = create_dc(&bitmap);
    const HRGN rgn = CreateRectRgn(0, 0, 8, 8);
    // Maps (x, y) to (8 - y, x), a quarter turn that keeps an 8 x 8 square in place.
    const XFORM turn{0, 1, -1, 0, 8, 0};
    // The number of a live region is among these, since it must not pass for a context.
    for (const HDC dead : {stale, HDC(0), HDC(3), HDC(rgn), HDC(0xFFFFFFFFu)}) {
        SCOPED_TRACE(dead);
        EXPECT_EQ(bitmap_of(dead), nullptr);
        EXPECT_EQ(SetGraphicsMode(dead, GM_ADVANCED), 0);
        EXPECT_FALSE(SetWorldTransform(dead, &turn));
        XFORM out{};
        EXPECT_FALSE(GetWorldTransform(dead, &out));
        // Setting a pen, a brush or a target must not bring a dead context to life: the draws that
        // follow still have to fail.
        SetDCPen(dead, RGB(9, 9, 9), 3);
        SetDCBrush(dead, RGB(9, 9, 9), true);
        retarget_dc(dead, &bitmap);
        EXPECT_FALSE(Ellipse(dead, 0, 0, 8, 8));
        EXPECT_FALSE(Rectangle(dead, 0, 0, 8, 8));
        EXPECT_FALSE(FillRgn(dead, rgn, RGB(9, 9, 9)));
        // The dead context is tried as destination and then as source, each time with a live one
        // on the other side.
        EXPECT_FALSE(TransparentBlt(dead, 0, 0, 8, 8, live, 0, 0, 8, 8, 0));
        EXPECT_FALSE(TransparentBlt(live, 0, 0, 8, 8, dead, 0, 0, 8, 8, 0));
    }
    EXPECT_FALSE(FillRgn(live, dead_regions()[0], RGB(9, 9, 9)));
    EXPECT_EQ(bitmap, before);
    // The live context kept its defaults: compatible mode, identity transform.
    EXPECT_EQ(SetGraphicsMode(live, GM_COMPATIBLE), GM_COMPATIBLE);
    DeleteObject(rgn);
    release_dc(live);
}

TEST_F(Handles, DeleteObjectIgnoresContexts) {
    Bitmap bitmap(2, 2);
    const int contexts = live_dc_count();
    const HDC dc = create_dc(&bitmap);
    EXPECT_FALSE(DeleteObject(dc));
    EXPECT_EQ(bitmap_of(dc), &bitmap);
    release_dc(dc);
    EXPECT_EQ(live_dc_count(), contexts);
    EXPECT_EQ(create_dc(nullptr), 0u);
}

TEST_F(Handles, WorldTransformNeedsAdvancedModeAndStays) {
    Bitmap bitmap(2, 2);
    const HDC dc = create_dc(&bitmap);
    const XFORM turn{0, 1, -1, 0, 2, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &turn));
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    // The refused mode must leave advanced mode on, or the next call would fail.
    EXPECT_EQ(SetGraphicsMode(dc, 3), 0);
    EXPECT_TRUE(SetWorldTransform(dc, &turn));
    EXPECT_FALSE(SetWorldTransform(dc, nullptr));
    const XFORM nan_xform{std::nanf(""), 0, 0, 1, 0, 0};
    // Neither the null pointer nor the NaN may replace the stored transform, which is read back
    // below.
    EXPECT_FALSE(SetWorldTransform(dc, &nan_xform));
    XFORM out{};
    EXPECT_TRUE(GetWorldTransform(dc, &out));
    EXPECT_EQ(out.eM12, 1.0f);
    EXPECT_EQ(out.eDx, 2.0f);
    release_dc(dc);
}

} // namespace
} // namespace gfx

namespace gfx {
namespace {

TEST_F(Handles, SettingTheMarkBackReplaysTheSameNumbers) {
    const std::uint32_t mark = handle_mark();
    const HRGN first = CreateRectRgn(0, 0, 1, 1), second = CreateEllipticRgn(0, 0, 4, 4);
    ASSERT_TRUE(DeleteObject(first));
    ASSERT_TRUE(DeleteObject(second));
    // Both regions have to be gone by now, because a number still in use is skipped. The new
    // regions have other shapes, so equal handles show that the numbers don't depend on the
    // content.
    set_handle_mark(mark);
    const HRGN again_first = CreateRectRgn(5, 5, 9, 9), again_second = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(again_first, first);
    EXPECT_EQ(again_second, second);
    DeleteObject(again_first);
    DeleteObject(again_second);
}

TEST_F(Handles, NumbersFromAMarkSkipLiveHandles) {
    const std::uint32_t mark = handle_mark();
    const HRGN live = CreateRectRgn(0, 0, 1, 1);
    // The first number after the mark still belongs to the live region, so the next call has to
    // pass over it.
    set_handle_mark(mark);
    const HRGN next = CreateRectRgn(0, 0, 1, 1);
    EXPECT_NE(next, live);
    EXPECT_EQ(region_of(live)->area(), 1);
    DeleteObject(live);
    DeleteObject(next);
}

TEST_F(Handles, SmallValuesAreNeverHandedOut) {
    const std::uint32_t mark = handle_mark();
    // 0xFFF lies just below the smallest number allowed, and one step past 0xFFFFFFFF wraps to 0.
    for (std::uint32_t m : {0u, 1u, 0xFFFu, 0xFFFFFFFFu}) {
        set_handle_mark(m);
        const HRGN h = CreateRectRgn(0, 0, 1, 1);
        EXPECT_GE(h, 0x1000u) << m;
        DeleteObject(h);
    }
    // Puts the numbering back where it was, so that later tests don't start from one of these
    // marks.
    set_handle_mark(mark);
}

} // namespace
} // namespace gfx
