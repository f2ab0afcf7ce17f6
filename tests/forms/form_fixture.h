/*
 * Gives the tests a white form of 200 by 120 pixels, a headless backend of the same size and a
 * host that joins the two. The helpers place controls by pixel and turn input into events for the
 * host. The mouse helpers only queue their event, so a test must call host.do_events() before it
 * looks at the result; tick_at and key run the queue themselves.
 */
#pragma once
// A small window run by the headless backend, for the toolkit's tests.

#include "platform/forms/forms.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace forms_test {

using namespace forms;
using gfx::RGB;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr double T = kTwipsPerPixel;

class FormTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200, kHeight = 120;

    // The order of these three members matters: host is built from form and backend, so it must
    // come after them, and it is then destroyed before them.
    Form form{"Form", kWidth, kHeight};
    headless::Backend backend{kWidth, kHeight};
    Host host{form, backend};

    FormTest() { form.SetBackColor(kWhite); }

    // A frame placed in pixels on a twips container.
    Frame* frame(Container& parent, int x, int y, int w, int h, COLORREF back) {
        auto* f = parent.add<Frame>("Frame");
        const double ux = parent.units_per_pixel_x(), uy = parent.units_per_pixel_y();
        f->Move(x * ux, y * uy);
        f->SetWidth(w * ux);
        f->SetHeight(h * uy);
        f->SetBackColor(back);
        return f;
    }

    PictureBox* panel(Container& parent, int x, int y, int w, int h, COLORREF back) {
        auto* p = parent.add<PictureBox>("Panel");
        p->SetBorderStyle(0);
        // The parent's own scale turns pixels into its units, so the same call works on a parent
        // measured in twips or in pixels.
        const double ux = parent.units_per_pixel_x(), uy = parent.units_per_pixel_y();
        p->Move(x * ux, y * uy);
        p->SetWidth(w * ux);
        p->SetHeight(h * uy);
        p->SetBackColor(back);
        p->Cls();
        return p;
    }

    // Reads the form's framebuffer and not the backend's screen, so it does not show whether
    // anything was presented.
    COLORREF at(int x, int y) { return form.framebuffer().pixel(x, y); }

    void post_mouse(Event::Type type, int x, int y, int button = 0) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = button;
        host.post(e);
    }
    void press(int x, int y) { post_mouse(Event::Type::MouseDown, x, y, vbLeftButton); }
    void release(int x, int y) { post_mouse(Event::Type::MouseUp, x, y, vbLeftButton); }
    void move(int x, int y) { post_mouse(Event::Type::MouseMove, x, y); }
    void tick_at(std::uint64_t ms) {
        // The clock is set before the event is posted, so a handler that asks the backend for the
        // time finds the event's own time.
        backend.set_time(ms);
        Event e;
        e.type = Event::Type::Tick;
        e.time_ms = ms;
        host.post(e);
        host.do_events();
    }
    void key(int k) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = k;
        host.post(e);
        host.do_events();
    }
};

} // namespace forms_test
