// Picture panels: the persistent bitmap, its pen and brush, Cls, snapshots and
// Circle in the panel's own units.

#include "form_fixture.h"
#include "platform/forms/form_testing.h"
#include "tests/gfx/handle_calls.h"

#include <limits>

namespace forms_test {
namespace {

using Panel = FormTest;

constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

TEST_F(Panel, SnapshotRoundTripsThroughAnotherPanelsPicture) {
    PictureBox* rotate = panel(form, 0, 0, 20, 20, kMagenta);
    PictureBox* temp = panel(form, 30, 0, 20, 20, kWhite);
    temp->SetAutoSize(true);
    rotate->bitmap().fill_rect({5, 5, 15, 15}, kBlue);

    const Picture snapshot = forms::PictureBoxTesting::image(*rotate);
    rotate->Cls(); // later drawing leaves the snapshot alone
    EXPECT_EQ(snapshot->pixels.pixel(7, 7), kBlue);
    EXPECT_EQ(rotate->bitmap().pixel(7, 7), kMagenta);

    temp->SetPicture(snapshot);
    EXPECT_EQ(temp->bitmap(), snapshot->pixels);
    EXPECT_EQ(temp->Width(), 20 * T);
    temp->bitmap().fill_rect({0, 0, 20, 20}, kGreen);
    temp->Cls(); // restores the snapshot, not the background
    EXPECT_EQ(temp->bitmap(), snapshot->pixels);
}

// Moving with a size places and sizes at once; the drawing survives where the
// old and new surfaces overlap, and a number that is not finite keeps its value.
TEST_F(Panel, MoveWithASizePlacesAndSizesAtOnce) {
    PictureBox* p = panel(form, 0, 0, 10, 10, kBlue);
    p->bitmap().fill_rect({2, 2, 4, 4}, kGreen);
    p->Move(5 * T, 6 * T, 30 * T, 8 * T);
    EXPECT_EQ(p->Left(), 5 * T);
    EXPECT_EQ(p->Top(), 6 * T);
    ASSERT_EQ(p->bitmap().width(), 30);
    ASSERT_EQ(p->bitmap().height(), 8);
    EXPECT_EQ(p->bitmap().pixel(3, 3), kGreen);
    EXPECT_EQ(p->bitmap().pixel(25, 5), kBlue);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    p->Move(nan, 1 * T, std::numeric_limits<double>::infinity(), -4 * T);
    EXPECT_EQ(p->Left(), 5 * T);
    EXPECT_EQ(p->Top(), 1 * T);
    EXPECT_EQ(p->Width(), 30 * T);
    EXPECT_EQ(p->Height(), 0);
}

TEST_F(Panel, NewBackColourClearsTheDrawingToIt) {
    PictureBox* p = panel(form, 0, 0, 10, 10, kBlue);
    p->bitmap().fill_rect({2, 2, 5, 5}, kGreen);
    p->SetBackColor(kRed);
    EXPECT_EQ(p->bitmap(), gfx::Bitmap(10, 10, kRed));
}

TEST_F(Panel, ClsLaysThePictureOverTheBackgroundHonouringTransparency) {
    PictureBox* p = panel(form, 0, 0, 4, 3, kBlue);
    gfx::Bitmap pixels(2, 2, kRed);
    p->SetPicture(make_picture(pixels, {255, 0, 255, 255}));
    p->bitmap().fill(kGreen);
    p->Cls();
    EXPECT_EQ(p->bitmap().pixel(0, 0), kRed);
    EXPECT_EQ(p->bitmap().pixel(1, 0), kBlue); // transparent picture pixel
    EXPECT_EQ(p->bitmap().pixel(3, 2), kBlue); // beyond the picture
    p->SetPicture(nullptr);
    EXPECT_EQ(p->bitmap(), gfx::Bitmap(4, 3, kBlue));
}

TEST_F(Panel, RawDrawingUsesThePanelsPenAndBrush) {
    PictureBox* mask = panel(form, 0, 0, 20, 20, kCyan);
    mask->SetForeColor(kCyan);
    mask->SetFillColor(kMagenta);
    mask->SetFillStyle(FillStyle::Solid);
    gfx::Rectangle(mask->hDC(), 2, 2, 12, 12);
    EXPECT_EQ(mask->bitmap().pixel(6, 6), kMagenta);
    mask->SetForeColor(kBlack);
    forms::PictureBoxTesting::set_draw_width(*mask, 2);
    gfx::Rectangle(mask->hDC(), 2, 2, 12, 12);
    EXPECT_EQ(mask->bitmap().pixel(2, 6), kBlack);
    EXPECT_EQ(mask->bitmap().pixel(3, 6), kBlack);
    EXPECT_EQ(mask->bitmap().pixel(4, 6), kMagenta);
    mask->SetFillStyle(FillStyle::Transparent);
    mask->bitmap().fill(kCyan);
    gfx::Rectangle(mask->hDC(), 2, 2, 12, 12);
    EXPECT_EQ(mask->bitmap().pixel(6, 6), kCyan); // not filled
}

struct CircleCase {
    const char* scale;
    double x, y, radius; // in the panel's units
};

class PanelCircle : public FormTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(PanelCircle, DrawsInThePanelsOwnUnits) {
    const CircleCase c = GetParam();
    PictureBox* p = panel(form, 0, 0, 140, 140, kCyan);
    if (std::string(c.scale) == "pixels") p->SetScaleMode(ScaleMode::Pixels);
    if (std::string(c.scale) == "user") p->SetScaleWidth(140);
    forms::PictureBoxTesting::set_draw_width(*p, 2);
    p->SetFillColor(kMagenta);
    p->SetFillStyle(FillStyle::Solid);
    forms::PictureBoxTesting::circle(*p, c.x, c.y, c.radius, kBlack);

    // The same circle drawn straight in pixels: centre (70, 40), radius 50.
    gfx::Bitmap expected(140, 140, kCyan);
    gfx::CircleStyle style;
    style.outline = kBlack;
    style.width = 2;
    style.filled = true;
    style.fill = kMagenta;
    gfx::draw_circle(expected, 70, 40, 50, style);
    EXPECT_EQ(p->bitmap(), expected);
}

INSTANTIATE_TEST_SUITE_P(Scales, PanelCircle,
                         ::testing::Values(CircleCase{"twips", 1050, 600, 750},
                                           CircleCase{"pixels", 70, 40, 50},
                                           CircleCase{"user", 70, 600, 50}));

TEST_F(Panel, ResizingKeepsTheDrawingWhereOldAndNewOverlap) {
    PictureBox* p = panel(form, 0, 0, 10, 10, kBlue);
    p->bitmap().fill_rect({0, 0, 5, 5}, kRed);
    p->SetWidth(20 * T);
    EXPECT_EQ(p->bitmap().width(), 20);
    EXPECT_EQ(p->bitmap().pixel(2, 2), kRed);
    EXPECT_EQ(p->bitmap().pixel(15, 2), kBlue);
}

// A picture of the panel's own size is held once: the panel's bitmap shares
// its pixels until something is drawn, and drawing never reaches the picture.
TEST_F(Panel, PictureOfThePanelsSizeIsSharedUntilDrawnOn) {
    PictureBox* p = panel(form, 0, 0, 40, 30, kWhite);
    p->SetScaleMode(ScaleMode::Pixels);
    const Picture picture = make_picture(gfx::Bitmap(40, 30, kGreen));
    p->SetPicture(picture);
    EXPECT_TRUE(p->bitmap().shares_pixels_with(picture->pixels));
    EXPECT_EQ(at(10, 10), kGreen);

    forms::PictureBoxTesting::circle(*p, 10, 10, 5, kRed); // draws on the panel
    const gfx::HRGN strip = gfx::CreateRectRgn(30, 0, 40, 30);
    gfx::FillRgn(p->hDC(), strip, kBlue);
    gfx::DeleteObject(strip);
    EXPECT_FALSE(p->bitmap().shares_pixels_with(picture->pixels));
    EXPECT_EQ(picture->pixels, gfx::Bitmap(40, 30, kGreen));
    EXPECT_EQ(at(35, 5), kBlue);

    p->Cls(); // the picture again, copied into the panel's own pixels
    EXPECT_FALSE(p->bitmap().shares_pixels_with(picture->pixels));
    EXPECT_EQ(at(35, 5), kGreen);
    EXPECT_EQ(p->bitmap(), picture->pixels);
}

} // namespace
} // namespace forms_test
