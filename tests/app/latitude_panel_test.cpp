// The latitude panel's seven thumbnails and their turns.

#include "app_fixture.h"

#include <array>

namespace kestavar::testing {
namespace {

using Angles = std::array<int, 7>;

// The turns of boxes 0 to 6 in order, so that a whole panel is compared at once and a failure
// prints all seven.
Angles angles(bool waning, int month) {
    Angles a{};
    for (int i = 0; i < 7; ++i) a[i] = Latitude_Angle(i, waning, month);
    return a;
}

// Box i turns by 360 - 30i when waxing and 30i when waning, plus the month's term. For March that
// term is -24, so box 0 gets 336 or -24; for September it is 24, giving 384 or 24. The angles are
// not brought back into 0 to 359, and these tables rely on that.
TEST(LatitudeAngle, MonthsAgainstTheSeasons) {
    struct Case {
        int month;
        Angles waxing, waning;
    } cases[] = {
        // March: the evening crescent lies furthest on its back in the north.
        {3, {336, 306, 276, 246, 216, 186, 156}, {-24, 6, 36, 66, 96, 126, 156}},
        // September: it stands up.
        {9, {384, 354, 324, 294, 264, 234, 204}, {24, 54, 84, 114, 144, 174, 204}},
        {1, {348, 318, 288, 258, 228, 198, 168}, {-12, 18, 48, 78, 108, 138, 168}},
        {6, {360, 330, 300, 270, 240, 210, 180}, {0, 30, 60, 90, 120, 150, 180}},
        {12, {360, 330, 300, 270, 240, 210, 180}, {0, 30, 60, 90, 120, 150, 180}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(angles(false, c.month), c.waxing) << "month " << c.month;
        EXPECT_EQ(angles(true, c.month), c.waning) << "month " << c.month;
    }
}

// The term is added with the same sign in both directions. February's -20 gives box 3 the turn 360
// - 90 - 20 = 250 waxing and 90 - 20 = 70 waning.
TEST(LatitudeAngle, SeasonalTermForEveryMonth) {
    // -23.5 sin(30° m), rounded with halves to even: -11.75 -> -12, -20.35 -> -20, -23.5 -> -24.
    const int added[12] = {-12, -20, -24, -20, -12, 0, 12, 20, 24, 20, 12, 0};
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Latitude_Angle(i, false, m), 360 - 30 * i + added[m - 1]) << m << "/" << i;
            EXPECT_EQ(Latitude_Angle(i, true, m), 30 * i + added[m - 1]) << m << "/" << i;
        }
}

// The thumbnail in a box is the phase image turned and shrunk to 40 x 40 with
// magenta as the key: compare it against the rotator run by hand.
gfx::Bitmap expected_thumbnail(Form1& f, int angle) {
    // This redraws the form's own PicRotate, so asking for an expected thumbnail leaves the form
    // turned to this angle.
    f.Rotate_Disc(angle);
    gfx::Bitmap out(40, 40, 0);
    gfx::Bitmap snapshot = f.PicRotate->bitmap();
    gfx::HDC src = gfx::create_dc(&snapshot);
    gfx::HDC dst = gfx::create_dc(&out);
    // Magenta pixels are skipped, so around the disc the black that out was filled with remains,
    // as on the panel.
    gfx::TransparentBlt(dst, 0, 0, 40, 40, src, 0, 0, 140, 140, kMagenta);
    gfx::release_dc(src);
    gfx::release_dc(dst);
    return out;
}

// The box's own position picks the 40 x 40 source square, so the comparison follows the boxes if
// they are moved.
gfx::Bitmap thumbnail_in_box(Form1& f, int box) {
    gfx::Bitmap out(40, 40, 0);
    int left = int(f.Shape2(box).Left()), top = int(f.Shape2(box).Top());
    out.blit(f.Picture3->bitmap(), {left, top, left + 40, top + 40}, 0, 0);
    return out;
}

// 140 is the last waxing value and 141 the first waning one, so one step swaps the formula. In
// September box 1 goes from 354 to 54, while box 0 goes from 384 to 24, a full circle apart and so
// the same turn. The month given to start must match the one given to Latitude_Angle.
TEST_F(AppTest, BoxesShowThePhaseTurnedForTheirLatitude) {
    start(9);
    for (int v : {140, 141}) {
        set_phase(v);
        const bool waning = v == 141;
        for (int box = 0; box < 7; ++box) {
            gfx::Bitmap shown = thumbnail_in_box(*form, box);
            gfx::Bitmap expected = expected_thumbnail(*form, Latitude_Angle(box, waning, 9));
            EXPECT_TRUE(shown == expected) << "v = " << v << ", box " << box;
        }
    }
}

TEST_F(AppTest, PanelOutsideTheBoxesStaysBlack) {
    start(3);
    const gfx::Bitmap& b = form->Picture3->bitmap();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // A pixel counts as boxed if any of the seven squares holds it; the right and bottom
            // edges are exclusive, so column l + 40 must already be black.
            bool in_a_box = false;
            for (int i = 0; i < 7; ++i) {
                int l = int(form->Shape2(i).Left()), t = int(form->Shape2(i).Top());
                in_a_box |= x >= l && x < l + 40 && y >= t && y < t + 40;
            }
            // The assertion ends the test at the first stray pixel instead of reporting thousands.
            if (!in_a_box) {
                ASSERT_EQ(b.pixel(x, y), gfx::RGB(0, 0, 0)) << x << "," << y;
            }
        }
}

} // namespace
} // namespace kestavar::testing
