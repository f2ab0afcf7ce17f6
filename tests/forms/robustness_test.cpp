// Absurd settings and input give a defined, harmless result.

#include "form_fixture.h"
#include "platform/forms/form_testing.h"

#include <climits>
#include <cmath>
#include <limits>

namespace forms_test {
namespace {

using Robustness = FormTest;

TEST_F(Robustness, AbsurdGeometryKeepsTheWindowPaintable) {
    PictureBox* p = panel(form, 10, 10, 20, 20, kRed);
    auto* bar = form.add<HScrollBar>("Bar");
    auto* image = form.add<Image>("Image");
    image->SetPicture(make_picture(gfx::Bitmap(3, 3, kBlue)));
    image->SetStretch(true);
    auto* label = form.add<Label>("Label");
    label->SetCaption("text");
    auto* shape = form.add<Shape>("Shape");
    shape->SetShape(ShapeKind::RoundedRectangle);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One twips value serves as size, position and radius. At 15 twips to the pixel, 3e9 is past
    // the int range as twips but only 200000000 as pixels, while 1e12 is past it in both.
    for (double v : {1e12, -1e12, 3e9, nan, inf, -inf, 0.0}) {
        for (Control* c : std::initializer_list<Control*>{p, bar, image, label, shape}) {
            c->SetWidth(v);
            c->SetHeight(v);
            // Without size arguments Move changes only the position, so the width checked next is
            // the one SetWidth left.
            c->Move(-v, v);
            EXPECT_TRUE(std::isfinite(c->Width()));
            EXPECT_GE(c->Width(), 0);
        }
        forms::PictureBoxTesting::circle(*p, v, v, v, kGreen);
        // The returned bitmap is dropped; the call is there to paint with this geometry.
        form.framebuffer();
    }
    EXPECT_LE(p->bitmap().width(), 16384);
    // The loop ends on 0.0, so a known width is set for the scale check.
    p->SetWidth(20 * T);
    p->SetScaleWidth(0); // refused: a scale needs a size
    EXPECT_EQ(p->ScaleWidth(), 20 * T);
}

TEST_F(Robustness, EventsAtTheEdgesOfTheIntegerRangeAreHarmless) {
    auto* bar = form.add<HScrollBar>("Bar");
    bar->SetWidth(100 * T);
    bar->SetHeight(20 * T);
    PictureBox* p = panel(form, 0, 30, 50, 50, kRed);
    double last_x = 0;
    p->MouseMove = [&](int, int, double x, double) { last_x = x; };
    for (int x : {INT_MIN, INT_MAX, -1, 0}) {
        // Capture brings the bar a press far outside it, and is taken anew each round because a
        // release lets it go.
        SetCapture(bar->hWnd());
        press(x, x);
        move(x, x);
        release(x, x);
        Event wheel;
        wheel.type = Event::Type::Wheel;
        wheel.x = 50;
        wheel.y = 10;
        // Only the wheel's amount is extreme; its position stays ordinary.
        wheel.wheel = x;
        host.post(wheel);
        host.do_events();
        SetCapture(p->hWnd());
        move(x, x);
        host.do_events();
        // The 0 is the picture's left edge. INT_MIN gives -32212254720 twips, which a double holds
        // exactly.
        EXPECT_EQ(last_x, (double(x) - 0) * T);
    }
    EXPECT_GE(bar->Value(), bar->Min());
    EXPECT_LE(bar->Value(), bar->Max());
}

} // namespace
} // namespace forms_test
