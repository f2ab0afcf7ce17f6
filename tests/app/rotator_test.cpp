// The rotator turns the phase image about its centre onto a magenta ground.

#include "app_fixture.h"

#include <set>

namespace kestavar::testing {
namespace {

// Paints PicBright(1) with a picture whose edges can be told apart.
void paint_marked_source(PictureBox& source) {
    // A reference, so the painting below changes the picture box itself, which Rotate_Disc then
    // turns.
    gfx::Bitmap& b = source.bitmap();
    b.fill(gfx::RGB(10, 10, 10));
    b.fill_rect({130, 60, 140, 80}, gfx::RGB(200, 0, 0)); // middle of the right edge
    b.fill_rect({60, 0, 80, 10}, gfx::RGB(0, 200, 0));    // middle of the top edge
}

// Where the red marker (source right edge) lands after turning by `angle`.
gfx::IntRect red_marker_bounds(const gfx::Bitmap& b) {
    // Starts inside out, so the first red pixel sets all four sides. With no red pixel the result
    // stays {1000, 1000, -1, -1}, which matches no expected rectangle.
    gfx::IntRect r{1000, 1000, -1, -1};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == gfx::RGB(200, 0, 0)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                // One past the last red pixel, so the result compares directly with the rectangles
                // given to fill_rect.
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

TEST_F(AppTest, RotatorTurnsCounterClockwiseOnScreen) {
    start();
    paint_marked_source(form->PicBright(1));
    // All cases share one form, painted once. If turns added up, -90 straight after 90 would bring
    // the marker back to the right edge and fail. The 180 case also pins the centre between pixels
    // 69 and 70: column x goes to 139 - x, so 130..139 lands on 0..9.
    struct Case {
        int angle;
        gfx::IntRect red;
    } cases[] = {
        {0, {130, 60, 140, 80}},  {360, {130, 60, 140, 80}}, {-360, {130, 60, 140, 80}},
        {720, {130, 60, 140, 80}}, {90, {60, 0, 80, 10}},     {-90, {60, 130, 80, 140}},
        {270, {60, 130, 80, 140}}, {180, {0, 60, 10, 80}},
    };
    for (const Case& c : cases) {
        form->Rotate_Disc(c.angle);
        gfx::IntRect got = red_marker_bounds(form->PicRotate->bitmap());
        EXPECT_EQ(got.left, c.red.left) << c.angle;
        EXPECT_EQ(got.top, c.red.top) << c.angle;
        EXPECT_EQ(got.right, c.red.right) << c.angle;
        EXPECT_EQ(got.bottom, c.red.bottom) << c.angle;
    }
}

TEST_F(AppTest, RotatorAtZeroReproducesTheImagePixelForPixel) {
    start();
    set_phase(100);
    form->Rotate_Disc(0);
    EXPECT_TRUE(form->PicRotate->bitmap() == form->PicBright(1).bitmap());
}

TEST_F(AppTest, RotatorTakesOnlyExactSourceColoursOrLeavesMagenta) {
    start();
    set_phase(211);
    // Taken before any turn. A blend of two neighbouring pixels would almost surely give a colour
    // outside this set.
    std::set<gfx::COLORREF> source(form->PicBright(1).bitmap().pixels().begin(),
                                   form->PicBright(1).bitmap().pixels().end());
    // Negative angles and more than a whole turn are included: 384 is 360 + 24.
    for (int angle : {-24, 7, 45, 100, 384, 1000}) {
        form->Rotate_Disc(angle);
        for (gfx::COLORREF c : form->PicRotate->bitmap().pixels())
            ASSERT_TRUE(c == kMagenta || source.count(c)) << "angle " << angle;
    }
}

TEST_F(AppTest, RotatorWrapsWholeTurnsAndLeavesCornersAtFortyFive) {
    start();
    set_phase(60);
    form->Rotate_Disc(24);
    // A copy, because the next turn redraws PicRotate and a reference would then compare the
    // bitmap with itself.
    const gfx::Bitmap at_24 = form->PicRotate->bitmap();
    form->Rotate_Disc(384);
    EXPECT_TRUE(form->PicRotate->bitmap() == at_24);
    form->Rotate_Disc(336);
    const gfx::Bitmap at_336 = form->PicRotate->bitmap();
    form->Rotate_Disc(-24);
    EXPECT_TRUE(form->PicRotate->bitmap() == at_336);

    form->Rotate_Disc(45);
    const gfx::Bitmap& b = form->PicRotate->bitmap();
    // The centre of pixel (5, 5) lies 64.5 * 1.414, about 91 pixels, from the middle. Turned by 45
    // degrees it falls on an axis, beyond the source's half width of 70.
    for (auto [x, y] : {std::pair{0, 0}, {139, 0}, {0, 139}, {139, 139}, {5, 5}})
        EXPECT_EQ(b.pixel(x, y), kMagenta) << x << "," << y;
}

TEST_F(AppTest, SecondTurnLeavesNothingOfTheFirst) {
    start();
    form->Rotate_Disc(45);
    // The 45 degree turn left magenta corners, which this one must paint over.
    form->Rotate_Disc(0);
    EXPECT_TRUE(form->PicRotate->bitmap() == form->PicBright(1).bitmap());
}

} // namespace
} // namespace kestavar::testing
