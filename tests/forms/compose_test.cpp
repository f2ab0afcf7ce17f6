// The compositor: stacking of windowed and windowless controls, clipping by
// containers and window regions, and the look of borders, shapes and images.

#include "form_fixture.h"
#include "platform/forms/form_testing.h"
#include "tests/gfx/handle_calls.h"

namespace forms_test {
namespace {

using Compose = FormTest;

TEST_F(Compose, FirstAddedWindowedSiblingIsInFront) {
    frame(form, 10, 10, 40, 40, kRed);
    frame(form, 30, 30, 40, 40, kBlue);
    EXPECT_EQ(at(35, 35), kRed);
    EXPECT_EQ(at(60, 60), kBlue);
    EXPECT_EQ(at(5, 5), kWhite);
}

TEST_F(Compose, WindowRegionShowsWhatLiesBehind) {
    Frame* front = frame(form, 10, 10, 40, 40, kRed);
    frame(form, 10, 10, 40, 40, kBlue);
    // The front frame keeps only its left half; the region counts from its outer corner.
    SetWindowRgn(front->hWnd(), gfx::CreateRectRgn(0, 0, 20, 40), gfx::TRUE);
    EXPECT_EQ(at(15, 20), kRed);
    EXPECT_EQ(at(35, 20), kBlue);
    // A hole through both shows the form.
    Frame* back = static_cast<Frame*>(form.children()[1]);
    gfx::HRGN ring = gfx::CreateRectRgn(0, 0, 40, 40);
    gfx::HRGN hole = gfx::CreateRectRgn(25, 10, 35, 20);
    gfx::CombineRgn(ring, ring, hole, gfx::RGN_DIFF);
    gfx::DeleteObject(hole);
    SetWindowRgn(back->hWnd(), ring, gfx::TRUE);
    EXPECT_EQ(at(40, 25), kWhite);
    EXPECT_EQ(at(40, 35), kBlue);
}

TEST_F(Compose, ChildrenAreClippedByTheirContainerAndItsRegion) {
    Frame* outer = frame(form, 20, 20, 50, 50, kBlue);
    frame(*outer, 30, 30, 60, 60, kRed); // reaches past the container's client area
    EXPECT_EQ(at(60, 60), kRed);
    EXPECT_EQ(at(75, 75), kWhite);
    SetWindowRgn(outer->hWnd(), gfx::CreateEllipticRgn(0, 0, 50, 50), gfx::TRUE);
    EXPECT_EQ(at(68, 68), kWhite); // inside the child's box, outside the container's ellipse
    EXPECT_EQ(at(55, 55), kRed);
}

TEST_F(Compose, WindowlessChildrenPaintOverTheBitmapFirstAddedOnTopAndBelowWindows) {
    PictureBox* p = panel(form, 0, 0, 100, 100, kBlack);
    p->SetScaleMode(ScaleMode::Pixels);
    p->bitmap().fill_rect({0, 0, 100, 100}, kGreen); // drawing in the persistent bitmap
    auto solid = [&](int x, COLORREF c) {
        auto* s = p->add<Shape>("Shape");
        s->Move(x, 10);
        s->SetWidth(40);
        s->SetHeight(40);
        s->SetBorderColor(c);
        s->SetFillStyle(FillStyle::Solid);
        s->SetFillColor(c);
        return s;
    };
    solid(10, kRed);
    solid(30, kBlue);
    frame(*p, 45, 0, 10, 100, kWhite);
    p->Refresh();
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(40, 20), kRed); // the first added is on top
    EXPECT_EQ(at(60, 20), kBlue);
    EXPECT_EQ(at(50, 20), kWhite); // the windowed child covers them all
    EXPECT_EQ(at(20, 80), kGreen); // the drawing shows where nothing covers it
}

TEST_F(Compose, FormsWindowlessShapeIsBehindEveryWindow) {
    auto* shape = form.add<Shape>("Shape6");
    shape->Move(0, 0);
    shape->SetWidth(100 * T);
    shape->SetHeight(100 * T);
    shape->SetFillStyle(FillStyle::Solid);
    shape->SetFillColor(kBlue);
    frame(form, 40, 40, 20, 20, kRed); // added later, still in front
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(20, 20), kBlue);
    EXPECT_EQ(at(0, 0), kWindowTextColour); // the default 1-px border
}

TEST_F(Compose, FixedSingleBorderIsAClassicSunkenEdge) {
    auto* p = form.add<PictureBox>("Bordered");
    p->Move(10 * T, 10 * T);
    p->SetWidth(20 * T);
    p->SetHeight(20 * T);
    p->SetBackColor(kBlue);
    p->Cls();
    struct Case {
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {
        {10, 10, RGB(160, 160, 160)}, // outer top-left
        {20, 10, RGB(160, 160, 160)}, // outer top
        {10, 20, RGB(160, 160, 160)}, // outer left
        {29, 20, RGB(255, 255, 255)}, // outer right
        {20, 29, RGB(255, 255, 255)}, // outer bottom
        {11, 11, RGB(105, 105, 105)}, // inner top-left
        {20, 11, RGB(105, 105, 105)}, // inner top
        {28, 20, RGB(227, 227, 227)}, // inner right
        {20, 28, RGB(227, 227, 227)}, // inner bottom
        {12, 12, kBlue},              // client
        {27, 27, kBlue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Compose, RectangleShapeBorderLiesInsideItsBox) {
    auto* s = form.add<Shape>("Shape1");
    s->Move(10 * T, 10 * T);
    s->SetWidth(20 * T);
    s->SetHeight(20 * T);
    s->SetBorderColor(kRed);
    s->SetBorderWidth(3);
    EXPECT_EQ(at(9, 15), kWhite);
    EXPECT_EQ(at(10, 15), kRed);
    EXPECT_EQ(at(12, 15), kRed);
    EXPECT_EQ(at(13, 15), kWhite); // transparent interior
    EXPECT_EQ(at(29, 15), kRed);
    EXPECT_EQ(at(30, 15), kWhite);
    s->SetBackStyleOpaque(true);
    s->SetBackColor(kGreen);
    EXPECT_EQ(at(15, 15), kGreen);
}

TEST_F(Compose, RoundedRectangleLeavesItsCornersAndFillsInside) {
    auto* s = form.add<Shape>("Shape5");
    s->Move(0, 0);
    s->SetWidth(120 * T);
    s->SetHeight(80 * T);
    s->SetShape(ShapeKind::RoundedRectangle);
    s->SetBorderWidth(2);
    s->SetBorderColor(kRed);
    s->SetFillStyle(FillStyle::Solid);
    s->SetFillColor(kBlack);
    EXPECT_EQ(Shape::corner_ellipse_px(120, 80), 20);
    EXPECT_EQ(at(0, 0), kWhite);  // cut off by the rounded corner
    EXPECT_EQ(at(60, 0), kRed);   // straight top edge
    EXPECT_EQ(at(60, 1), kRed);   // two pixels wide
    EXPECT_EQ(at(60, 2), kBlack); // fill
    EXPECT_EQ(at(0, 40), kRed);   // straight left edge
    EXPECT_EQ(at(119, 79), kWhite);
}

// Rounded shapes keep their curves from one repaint to the next; one that is
// moved, resized or given another border must show its new edges.
TEST_F(Compose, RoundedRectangleRepaintedAfterAChangeShowsItsNewEdges) {
    auto* s = form.add<Shape>("Shape5");
    s->SetShape(ShapeKind::RoundedRectangle);
    s->SetBorderColor(kRed);
    s->SetFillStyle(FillStyle::Solid);
    s->SetFillColor(kBlack);
    struct Case {
        int left, width, border;
    };
    const Case changes[] = {{3, 90, 2}, {3, 90, 5}, {11, 90, 5}, {11, 61, 5}, {11, 61, 0}, {3, 90, 2}};
    constexpr int kTop = 4, kHeight = 50, kMiddleY = kTop + kHeight / 2;
    for (const Case& c : changes) {
        s->Move(c.left * T, kTop * T);
        s->SetWidth(c.width * T);
        s->SetHeight(kHeight * T);
        s->SetBorderWidth(c.border);
        const int middle_x = c.left + c.width / 2;
        SCOPED_TRACE(testing::Message() << "at " << c.left << ", " << c.width << " wide, border "
                                        << c.border);
        for (int i = 0; i < c.border; ++i) {
            EXPECT_EQ(at(middle_x, kTop + i), kRed);           // top edge
            EXPECT_EQ(at(c.left + i, kMiddleY), kRed);         // left edge
            EXPECT_EQ(at(c.left + c.width - 1 - i, kMiddleY), kRed); // right edge
        }
        EXPECT_EQ(at(middle_x, kTop + c.border), kBlack);
        EXPECT_EQ(at(c.left + c.border, kMiddleY), kBlack);
        EXPECT_EQ(at(c.left + c.width - 1 - c.border, kMiddleY), kBlack);
        EXPECT_EQ(at(c.left - 1, kMiddleY), kWhite);
        EXPECT_EQ(at(c.left + c.width, kMiddleY), kWhite);
    }
}

TEST_F(Compose, ImageDrawsWithBinaryTransparencyAndStretchesNearest) {
    gfx::Bitmap pixels(2, 2);
    pixels.set_pixel(0, 0, kRed);
    pixels.set_pixel(1, 0, kGreen);
    pixels.set_pixel(0, 1, kBlue);
    pixels.set_pixel(1, 1, kBlack);
    auto pic = make_picture(pixels, {255, 255, 0, 200});
    auto* image = form.add<Image>("V");
    image->Move(10 * T, 10 * T);
    image->SetPicture(pic);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 10), kGreen);
    EXPECT_EQ(at(10, 11), kWhite); // transparent
    EXPECT_EQ(at(11, 11), kBlack); // alpha 200 counts as opaque
    image->SetStretch(true);
    image->SetWidth(4 * T);
    image->SetHeight(4 * T);
    EXPECT_EQ(at(11, 11), kRed);
    EXPECT_EQ(at(12, 11), kGreen);
    EXPECT_EQ(at(13, 13), kBlack);
    EXPECT_EQ(at(10, 13), kWhite);
}

TEST_F(Compose, LabelTextStaysInsideItsBox) {
    auto* label = form.add<Label>("Label");
    label->Move(10 * T, 10 * T);
    label->SetWidth(60 * T);
    label->SetHeight(20 * T);
    label->SetBackStyleTransparent(true);
    label->SetCaption("WWWWWWWWWWWWWWWWWWWWWWWW");
    const gfx::Bitmap& fb = form.framebuffer();
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x < 70 && y >= 10 && y < 30;
            if (fb.pixel(x, y) != kWhite) {
                EXPECT_TRUE(inside) << x << "," << y;
                ++inked;
            }
        }
    EXPECT_GT(inked, 0);
    label->SetBackStyleTransparent(false);
    label->SetBackColor(kBlue);
    label->SetCaption("");
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(69, 29), kBlue);
}

TEST_F(Compose, RepaintingWhatChangedMatchesAFullComposite) {
    Frame* upper = frame(form, 0, 0, 150, 60, kBlack);
    PictureBox* disc = panel(*upper, 10, 10, 40, 40, kBlue);
    PictureBox* map = panel(form, 60, 40, 100, 60, kGreen);
    auto* label = upper->add<Label>("Label");
    label->Move(60 * T, 5 * T);
    label->SetAutoSize(true);
    label->SetForeColor(kWhite);
    label->SetBackStyleTransparent(true);
    form.framebuffer();

    label->SetCaption("Illumination 72 %");
    SetWindowRgn(disc->hWnd(), gfx::CreateEllipticRgn(0, 0, 40, 40), gfx::TRUE);
    map->Move(30 * T, 50 * T);
    upper->SetBackColor(kRed);
    gfx::Bitmap full;
    form.compose(full);
    EXPECT_EQ(form.framebuffer(), full);
}

// A picture composed earlier is taken back over the given box and over what
// waits, and nothing waits afterwards; other pixels stay as they were.
TEST_F(Compose, TakingAPictureBackCopiesTheBoxAndWhatWaits) {
    Frame* box = frame(form, 10, 10, 40, 40, kRed);
    const gfx::Bitmap before = form.framebuffer(); // white, a red box

    box->SetBackColor(kBlue); // waits to be repainted
    EXPECT_TRUE(form.dirty());
    gfx::Bitmap drawn = form.composed_framebuffer();
    drawn.fill_rect({100, 50, 120, 70}, kGreen);
    ASSERT_TRUE(FormTesting::take_picture(form, drawn, {100, 50, 120, 70}));
    EXPECT_FALSE(form.dirty());
    const gfx::Bitmap& now = form.composed_framebuffer();
    EXPECT_EQ(now.pixel(110, 60), kGreen); // the box given
    EXPECT_EQ(now.pixel(20, 20), kRed);    // what waited: the picture's, not composed blue
    EXPECT_EQ(now.pixel(130, 60), kWhite);

    // Outside the box and what waits, the framebuffer keeps its own pixels.
    gfx::Bitmap other = before;
    other.fill(kBlack);
    ASSERT_TRUE(FormTesting::take_picture(form, other, {0, 0, 5, 5}));
    EXPECT_EQ(form.composed_framebuffer().pixel(2, 2), kBlack);
    EXPECT_EQ(form.composed_framebuffer().pixel(110, 60), kGreen);
}

TEST_F(Compose, APictureOfAnotherSizeIsNotTaken) {
    form.framebuffer();
    const gfx::Bitmap before = form.composed_framebuffer();
    for (const gfx::Bitmap& wrong : {gfx::Bitmap(), gfx::Bitmap(kWidth - 1, kHeight, kRed),
                                     gfx::Bitmap(kWidth, kHeight + 1, kRed)}) {
        EXPECT_FALSE(FormTesting::take_picture(form, wrong, {0, 0, kWidth, kHeight}));
        EXPECT_EQ(form.composed_framebuffer(), before);
    }
}

TEST_F(Compose, HiddenControlsAreNotPainted) {
    Frame* f = frame(form, 10, 10, 20, 20, kRed);
    EXPECT_EQ(at(15, 15), kRed);
    f->SetVisible(false);
    EXPECT_EQ(at(15, 15), kWhite);
}

} // namespace
} // namespace forms_test
