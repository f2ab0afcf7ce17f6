// Geometry: what is set reads back unchanged, and turns into pixels by the
// container's scale, rounding to nearest with halves to even.

#include "form_fixture.h"
#include "platform/forms/form_testing.h"
#include "platform/forms/text.h"
#include "tests/gfx/handle_calls.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace forms_test {
namespace {

using Units = FormTest;

// Setters keep the number they are given as a double. Values such as 0.1 and 1e-3 lie far below
// one pixel, so rounding to pixels on the way in would show up here as a different value read
// back.
TEST_F(Units, PositionsReadBackExactlyAsSet) {
    Frame* f = frame(form, 0, 0, 10, 10, kRed);
    const double values[] = {14530.0, 2830.5, 0.1, -7.25, 1e-3};
    for (double v : values) {
        f->SetLeft(v);
        f->SetTop(v);
        // A size cannot be negative: in the panel tests a Move with height -4 * T reads back as 0.
        // The width therefore takes the magnitude, 7.25 for the value -7.25, while Left and Top
        // take the sign as well.
        f->SetWidth(std::abs(v));
        EXPECT_EQ(f->Left(), v);
        EXPECT_EQ(f->Top(), v);
        EXPECT_EQ(f->Width(), std::abs(v));
    }
}

// One conversion: `units` is the child's Left in the scale of its container, `pixels` the left
// edge expected from it. Cases with another mode than User pass 0 for the scale width, which the
// test then ignores.
struct PixelCase {
    ScaleMode mode;
    double user_scale_width; // only for the user scale
    double units;
    int pixels;
};

class UnitsToPixels : public FormTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(UnitsToPixels, ChildLeftBecomesPixelsOfTheContainersScale) {
    const PixelCase c = GetParam();
    PictureBox* box = panel(form, 0, 0, 140, 100, kBlack); // 140 px wide client
    // The user scale is entered by giving a width, not by naming the mode. With 70 units across
    // the 140 px client each unit is 2 px, so 35 units come to 70 px.
    if (c.mode == ScaleMode::User)
        box->SetScaleWidth(c.user_scale_width);
    else
        box->SetScaleMode(c.mode);
    auto* child = box->add<Frame>("Child");
    child->SetLeft(c.units);
    EXPECT_EQ(child->rect_in_parent().left, c.pixels);
    // The rounded pixel must not flow back into the property. In the case of 280 units across 140
    // px, 35 units make 17.5 px, drawn at 18, yet Left still reads 35.
    EXPECT_EQ(child->Left(), c.units);
}

// The 7.5 twip case is the one that tells halves-to-even from halves-up: 0.5 px must give 0, where
// rounding up would give 1. The halves at 1.5 and 17.5 end at 2 and 18 under both rules, but would
// catch truncation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsToPixels,
    ::testing::Values(PixelCase{ScaleMode::Twips, 0, 150, 10},   // exactly 15 to the pixel
                      PixelCase{ScaleMode::Twips, 0, 22, 1},     // 1.47
                      PixelCase{ScaleMode::Twips, 0, 23, 2},     // 1.53
                      PixelCase{ScaleMode::Twips, 0, 7.5, 0},    // 0.5: to even
                      PixelCase{ScaleMode::Twips, 0, 22.5, 2},   // 1.5: to even
                      PixelCase{ScaleMode::Twips, 0, -30, -2},   // left of the container
                      PixelCase{ScaleMode::Pixels, 0, 80, 80},   // a pixel scale
                      PixelCase{ScaleMode::User, 140, 35, 35},   // 140 units across 140 px
                      PixelCase{ScaleMode::User, 70, 35, 70},    // 70 units across 140 px
                      PixelCase{ScaleMode::User, 280, 35, 18})); // 17.5: to even

// The two axes have scales of their own. 140 units across 140 px make one unit per pixel
// horizontally, while the height stays in twips: 140 px * 15 = 2100. The "user" circle in the
// panel tests depends on this mix.
TEST_F(Units, UserScaleWidthKeepsTheOtherAxisInTwips) {
    PictureBox* disc = panel(form, 10, 28, 140, 140, kBlack);
    disc->SetScaleWidth(140);
    EXPECT_EQ(disc->ScaleWidth(), 140);
    EXPECT_EQ(disc->ScaleHeight(), 2100);
    EXPECT_EQ(disc->units_per_pixel_x(), 1.0);
    EXPECT_EQ(disc->units_per_pixel_y(), 15.0);
    // Width is measured in the units of the container, here the form's twips, so the panel's own
    // new scale leaves it at 140 * 15.
    EXPECT_EQ(disc->Width(), 2100);
}

// The outer box is rounded first and the border then taken off in whole pixels: 14530 / 15 =
// 968.67 gives 969, less 2 px on each side leaves 965; 2830 / 15 = 188.67 gives 189 and leaves
// 185.
TEST_F(Units, BorderedPanelPlacesItsClientInsideTheEdge) {
    auto* p = form.add<PictureBox>("Picture4");
    p->Move(0, 6330);
    p->SetWidth(14530); // 968.67 px
    p->SetHeight(2830); // 188.67 px
    // No border was set above, so this is the style a new PictureBox starts with.
    EXPECT_EQ(p->BorderStyle(), 1);
    const gfx::IntRect outer = p->rect_in_parent();
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 422);
    EXPECT_EQ(outer.width(), 969);
    EXPECT_EQ(outer.height(), 189);
    EXPECT_EQ(p->client_width_px(), 965);
    EXPECT_EQ(p->client_height_px(), 185);
    EXPECT_EQ(p->bitmap().width(), 965);
    EXPECT_EQ(p->bitmap().height(), 185);
    // The scale spans the client area, not the outer width, and is counted in whole client pixels.
    // It therefore differs from the 14530 that was set as Width.
    EXPECT_EQ(p->ScaleWidth(), 965 * T);
    // The top edge is 6330 / 15 = 422 on the form, and the client begins 2 px further in on both
    // axes.
    const gfx::IntRect client = p->client_rect_on_form();
    EXPECT_EQ(client.left, 2);
    EXPECT_EQ(client.top, 424);
}

TEST_F(Units, AutoSizedPanelTakesItsPictureSizePlusBorder) {
    auto picture = make_picture(gfx::Bitmap(40, 30, kBlue));
    auto* plain = form.add<PictureBox>("Plain");
    plain->SetBorderStyle(0);
    plain->SetAutoSize(true);
    plain->SetPicture(picture);
    EXPECT_EQ(plain->Width(), 40 * T);
    EXPECT_EQ(plain->Height(), 30 * T);

    auto* bordered = form.add<PictureBox>("Bordered");
    bordered->SetAutoSize(true);
    bordered->SetPicture(picture);
    // The picture's 40 px plus 2 px of border on each side. The client is then exactly the
    // picture's size, so the bitmap can equal the picture's pixels below.
    EXPECT_EQ(bordered->Width(), 44 * T);
    EXPECT_EQ(bordered->client_width_px(), 40);
    EXPECT_EQ(bordered->bitmap(), picture->pixels);
}

TEST_F(Units, UnstretchedImageTakesItsPictureSize) {
    PictureBox* strip = panel(form, 0, 0, 100, 50, kBlack);
    strip->SetScaleMode(ScaleMode::Pixels);
    auto* image = strip->add<Image>("Image");
    image->SetPicture(make_picture(gfx::Bitmap(74, 67)));
    // The size is given in the container's units. The strip counts in pixels, so the result is 74
    // and not 74 * 15.
    EXPECT_EQ(image->Width(), 74);
    EXPECT_EQ(image->Height(), 67);
    image->SetStretch(true);
    image->SetWidth(20);
    EXPECT_EQ(image->Width(), 20); // a stretched image keeps the size it is given
}

TEST_F(Units, AutoSizedLabelTakesTheMeasuredTextSize) {
    Font font{"Arial Black", 9.75, false};
    // The expected size comes from the same measuring function, in pixels, so the test needs no
    // fixed numbers that depend on the fonts installed.
    const text::Size size = text::measure(font, "Illumination 20 %");

    auto* twips_label = form.add<Label>("Label3");
    twips_label->SetFont(font);
    twips_label->SetAutoSize(true);
    twips_label->SetCaption("Illumination 20 %");
    EXPECT_EQ(twips_label->Width(), size.width * T);
    EXPECT_EQ(twips_label->Height(), size.height * T);

    PictureBox* strip = panel(form, 0, 0, 100, 50, kBlack);
    strip->SetScaleMode(ScaleMode::Pixels);
    auto* pixel_label = strip->add<Label>("Label8");
    // AutoSize comes before the font here and after it on the first label. Both orders must end at
    // the same size, so the final caption has to be measured in the font set by then.
    pixel_label->SetAutoSize(true);
    pixel_label->SetFont(font);
    pixel_label->SetCaption("Illumination 20 %");
    EXPECT_EQ(pixel_label->Width(), size.width);
    EXPECT_EQ(pixel_label->Height(), size.height);
}

TEST_F(Units, WrappingAutoSizedLabelKeepsItsWidth) {
    PictureBox* strip = panel(form, 0, 0, 200, 100, kBlack);
    strip->SetScaleMode(ScaleMode::Pixels);
    auto* label = strip->add<Label>("Label4");
    // The width is set before AutoSize because it is the line length the text wraps at; only the
    // height follows the caption. In a pixel scale 60 units are 60 px, the very limit passed to
    // text::measure below.
    label->SetWidth(60);
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    const std::string caption = "several words that cannot fit on one line";
    label->SetCaption(caption);
    EXPECT_EQ(label->Width(), 60);
    EXPECT_EQ(label->Height(), text::measure(label->GetFont(), caption, 60).height);
}

TEST_F(Units, ControlArrayCopyHasThePrototypesPropertiesAndStartsHidden) {
    PictureBox* strip = panel(form, 0, 0, 200, 100, kBlack);
    strip->SetScaleMode(ScaleMode::Pixels);
    auto* first = strip->add<Label>("Label7(0)");
    first->Move(6, 84);
    first->SetWidth(69);
    first->SetHeight(19);
    first->SetForeColor(kWhite);
    first->SetBackStyleTransparent(true);
    first->SetFont(Font{"Arial", 8.25, false});
    first->SetCaption("January");
    // A sibling added after the prototype makes the check of the order meaningful: without it, a
    // copy placed right behind its prototype would also be the last child.
    auto* other = strip->add<Shape>("Shape");

    // add_copy returns a more general type, so the cast also checks that the copy is a real Label
    // and not just some control with the same geometry.
    auto* copy = dynamic_cast<Label*>(strip->add_copy(*first, "Label7(1)"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Label7(1)");
    EXPECT_FALSE(copy->Visible());
    EXPECT_EQ(copy->parent(), strip);
    EXPECT_EQ(strip->children().back(), copy); // last added: lowest of the windowless
    EXPECT_EQ(copy->Left(), 6);
    EXPECT_EQ(copy->Top(), 84);
    EXPECT_EQ(copy->Width(), 69);
    EXPECT_EQ(copy->Height(), 19);
    EXPECT_EQ(copy->Caption(), "January");
    EXPECT_EQ(copy->ForeColor(), kWhite);
    EXPECT_TRUE(copy->BackStyleTransparent());
    EXPECT_EQ(copy->GetFont().Name, "Arial");
    EXPECT_EQ(copy->GetFont().Size, 8.25);
    (void)other;
}

// Settings are copied, but the window handle and the device context must be new. If they were
// shared, drawing through one panel's hDC would land on the other.
TEST_F(Units, CopiedPanelIsANewWindowWithTheSameSettings) {
    PictureBox* original = panel(form, 4, 4, 30, 30, kRed);
    forms::PictureBoxTesting::set_draw_width(*original, 2);
    original->SetScaleMode(ScaleMode::Pixels);
    auto* copy = dynamic_cast<PictureBox*>(form.add_copy(*original, "Panel(1)"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->hWnd(), 0u);
    EXPECT_NE(copy->hWnd(), original->hWnd());
    EXPECT_NE(copy->hDC(), original->hDC());
    EXPECT_EQ(forms::PictureBoxTesting::draw_width(*copy), 2);
    EXPECT_EQ(copy->scale_mode(), ScaleMode::Pixels);
    // Nothing was drawn on the original, so this shows that the copy has a surface of the right
    // size in the right background colour; it says nothing about copying a drawing.
    EXPECT_EQ(copy->bitmap(), gfx::Bitmap(30, 30, kRed));
    EXPECT_FALSE(copy->Visible());
}

TEST_F(Units, CopiedPanelDrawsWithItsOwnContextAndPen) {
    PictureBox* original = panel(form, 4, 4, 30, 30, kWhite);
    original->SetScaleMode(ScaleMode::Pixels);
    original->SetForeColor(kBlue);
    original->SetFillColor(kGreen);
    original->SetFillStyle(FillStyle::Solid);
    original->add<Label>("Inside");
    // As in Win32, a world transform can be set only in the advanced graphics mode, so this call
    // has to come first.
    gfx::SetGraphicsMode(original->hDC(), gfx::GM_ADVANCED);
    // A shift by (100, 100) moves the 5 x 5 rectangle to 100..105, outside the 30 x 30 panel. Had
    // the copy inherited the transform, its own rectangle at 2..8 would miss its surface too.
    const gfx::XFORM shift{1, 0, 0, 1, 100, 100};
    gfx::SetWorldTransform(original->hDC(), &shift);
    gfx::Rectangle(original->hDC(), 0, 0, 5, 5); // lands outside: the transform shifts it

    auto* copy = dynamic_cast<PictureBox*>(form.add_copy(*original, "Panel(1)"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->children().empty()); // the control is copied, not what it holds
    gfx::XFORM seen{};
    ASSERT_TRUE(gfx::GetWorldTransform(copy->hDC(), &seen));
    EXPECT_EQ(std::tuple(seen.eDx, seen.eDy), std::tuple(0.0f, 0.0f)); // a fresh context
    gfx::Rectangle(copy->hDC(), 2, 2, 8, 8);
    EXPECT_EQ(copy->bitmap().pixel(2, 2), kBlue);  // the pen
    EXPECT_EQ(copy->bitmap().pixel(5, 5), kGreen); // the brush
    // The same spot on the original is still white, so the two panels do not draw on common
    // pixels.
    EXPECT_EQ(original->bitmap().pixel(5, 5), kWhite);
}

TEST_F(Units, CopiedScrollBarKeepsItsRangeAndHandlersButNotThePress) {
    auto* bar = form.add<HScrollBar>("HScroll(0)");
    bar->Move(0, 0);
    bar->SetWidth(120 * T);
    bar->SetHeight(17 * T);
    bar->SetMin(10);
    bar->SetMax(40);
    bar->SetSmallChange(2);
    bar->SetLargeChange(5);
    // The range goes in before the value because SetValue clamps to it. Change is attached only
    // afterwards, so this setup raises nothing in the counter.
    bar->SetValue(20);
    int changes = 0;
    bar->Change = [&] { ++changes; };
    // The press itself steps once by SmallChange, from 20 to 18, and raises Change. That is why
    // the counter is reset below and the copy is expected at 18.
    bar->mouse_down(bar->button_width_px() / 2, 8, 0); // holds the left arrow
    ASSERT_TRUE(bar->pressed());
    changes = 0;

    auto* copy = dynamic_cast<HScrollBar*>(form.add_copy(*bar, "HScroll(1)"));
    ASSERT_NE(copy, nullptr);
    // A copied press would leave the new bar repeating steps with no mouse button behind it.
    EXPECT_FALSE(copy->pressed());
    EXPECT_EQ(std::tuple(copy->Min(), copy->Max(), copy->Value()), std::tuple(10, 40, 18));
    EXPECT_EQ(std::tuple(copy->SmallChange(), copy->LargeChange()), std::tuple(2, 5));
    // One step of the copied SmallChange takes the copy from 18 to 20. The counter reaching 1
    // shows that the handler came along and still refers to the same local variable.
    copy->key_down(Key::Right);
    EXPECT_EQ(copy->Value(), 20);
    EXPECT_EQ(changes, 1);
    bar->mouse_up(0, 8);
}

// Every property gets a value of its own and the three colours differ, so a setting that is
// dropped or swapped in copying shows up.
TEST_F(Units, ShapesAndImagesCopyEverySetting) {
    auto* shape = form.add<Shape>("Shape(0)");
    shape->SetShape(ShapeKind::RoundedRectangle);
    shape->SetBorderColor(kRed);
    shape->SetBorderWidth(3);
    shape->SetFillColor(kGreen);
    shape->SetFillStyle(FillStyle::Solid);
    shape->SetBackStyleOpaque(true);
    shape->SetBackColor(kBlue);
    auto* s = dynamic_cast<Shape*>(form.add_copy(*shape, "Shape(1)"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetShape(), ShapeKind::RoundedRectangle);
    EXPECT_EQ(std::tuple(s->BorderColor(), s->BorderWidth(), s->FillColor(), s->BackColor()),
              std::tuple(kRed, 3, kGreen, kBlue));
    EXPECT_EQ(s->GetFillStyle(), FillStyle::Solid);
    EXPECT_TRUE(s->BackStyleOpaque());

    auto* image = form.add<Image>("Image(0)");
    image->SetStretch(true);
    image->SetPicture(make_picture(gfx::Bitmap(3, 2, kRed)));
    auto* i = dynamic_cast<Image*>(form.add_copy(*image, "Image(1)"));
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->Stretch());
    EXPECT_EQ(i->GetPicture(), image->GetPicture());

    // Callers have to expect a null result: a form cannot be copied into a form.
    EXPECT_EQ(form.add_copy(form, "Form(1)"), nullptr); // a window is no array element
}

// Every pixel box of the controls in `c` and below, as the toolkit gives them now.
void collect_boxes(const Control& c, std::vector<gfx::IntRect>& out) {
    // Boxes are listed parent first and then child by child, so two lists from the same tree can
    // be compared entry by entry. Asking for them also makes the toolkit work them out and keep
    // them.
    out.push_back(c.rect_in_parent());
    out.push_back(c.rect_on_form());
    if (const auto* box = dynamic_cast<const Container*>(&c))
        out.push_back(box->client_rect_on_form());
    for (const Control* child : c.children())
        collect_boxes(*child, out);
}

struct LayoutChange {
    const char* what;
    std::function<void(PictureBox& outer, Frame& inner, PictureBox& deep)> change;
};
// GoogleTest finds this by the argument's type and prints the case's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const LayoutChange& c, std::ostream* out) {
    *out << c.what;
}

class PixelBoxes : public FormTest, public ::testing::WithParamInterface<LayoutChange> {};

// The pixel boxes are kept from one question to the next: after any change of
// geometry, scale or border anywhere above a control, its boxes are those
// worked out afresh.
TEST_P(PixelBoxes, AfterAChangeAboveAControlItsBoxesAreThoseWorkedOutAfresh) {
    PictureBox* outer = panel(form, 10, 10, 120, 80, kBlack);
    outer->SetBorderStyle(1);
    outer->SetScaleWidth(1000);
    outer->SetScaleHeight(500);
    Frame* inner = outer->add<Frame>("Inner");
    // With its border the outer panel has a 116 x 76 px client, spanned by 1000 x 500 units. Left
    // 100 is thus 11.6 px, rounded to 12, and top 100 is 15.2 px, rounded to 15. The levels below
    // add a twips scale and another border.
    inner->Move(100, 100, 500, 300);
    auto* deep = inner->add<PictureBox>("Deep");
    deep->SetBorderStyle(1);
    deep->Move(15 * T, 15 * T, 40 * T, 30 * T);
    auto* shape = deep->add<Shape>("Shape");
    shape->Move(2 * T, 3 * T, 10 * T, 10 * T);
    auto* image = outer->add<Image>("Image");
    image->Move(800, 50, 100, 100);
    std::vector<gfx::IntRect> before, kept, afresh;
    // This first round fills the kept boxes as well as recording them. Without it there would be
    // nothing out of date for the change to leave behind, and the comparison below would prove
    // little.
    collect_boxes(form, before);

    GetParam().change(*outer, *inner, *deep);
    collect_boxes(form, kept);
    // The order matters: `kept` has to be collected before the layout is forgotten, since
    // everything asked for afterwards is worked out from the current geometry and serves as the
    // reference.
    FormTesting::forget_layout(form);
    collect_boxes(form, afresh);
    EXPECT_EQ(kept, afresh);
    // If the change had no effect, out-of-date boxes would equal fresh ones and the check above
    // would pass for nothing.
    EXPECT_NE(kept, before); // the change moved something
}

// Each entry changes one level and the boxes below it must follow. For example, widening the outer
// panel to 150 px gives a 146 px client under the same 1000 units, so the inner frame's left goes
// from 11.6 to 14.6 px. The `what` strings become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, PixelBoxes,
    ::testing::Values(
        LayoutChange{"outer_moves",
                     [](PictureBox& o, Frame&, PictureBox&) { o.Move(25 * T, 4 * T); }},
        LayoutChange{"outer_resized_stretches_its_user_scale",
                     [](PictureBox& o, Frame&, PictureBox&) { o.SetWidth(150 * T); }},
        LayoutChange{"outer_scale_becomes_pixels",
                     [](PictureBox& o, Frame&, PictureBox&) { o.SetScaleMode(ScaleMode::Pixels); }},
        LayoutChange{"outer_scale_width",
                     [](PictureBox& o, Frame&, PictureBox&) { o.SetScaleWidth(700); }},
        LayoutChange{"outer_scale_height",
                     [](PictureBox& o, Frame&, PictureBox&) { o.SetScaleHeight(800); }},
        LayoutChange{"outer_loses_its_border",
                     [](PictureBox& o, Frame&, PictureBox&) { o.SetBorderStyle(0); }},
        LayoutChange{"inner_moves", [](PictureBox&, Frame& i, PictureBox&) { i.Move(40, 10); }},
        LayoutChange{"inner_in_pixels",
                     [](PictureBox&, Frame& i, PictureBox&) { i.SetScaleMode(ScaleMode::Pixels); }},
        LayoutChange{"deep_sized_by_its_picture",
                     [](PictureBox&, Frame&, PictureBox& d) {
                         // The picture and the border make the panel 34 x 24 px in place of 40 x
                         // 30. AutoSize is switched on after the picture is set, so it has to take
                         // effect on a picture already there.
                         d.SetPicture(make_picture(gfx::Bitmap(30, 20, kRed)));
                         d.SetAutoSize(true);
                     }},
        LayoutChange{"form_scale_becomes_pixels",
                     [](PictureBox& o, Frame&, PictureBox&) {
                         // The form is reached through the outer panel's parent. The panel's left
                         // of 10 * T = 150 units then means 150 px instead of 10.
                         o.parent()->SetScaleMode(ScaleMode::Pixels);
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace forms_test
