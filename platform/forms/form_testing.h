#pragma once
// What only tests and fuzzers ask of a form and its picture panels.

#include "platform/forms/form.h"
#include "platform/forms/picture_box.h"

namespace forms {

struct FormTesting {
    // Takes a picture composed earlier as the framebuffer again, for a caller
    // that has put every control back as it was then (a fuzzer starting each
    // input from the same window): `picture` is copied in over `area` and over
    // whatever waits to be repainted, and nothing waits any more. Pixels
    // elsewhere must already match the picture. A picture not of the client
    // size changes nothing; returns whether it was taken.
    static bool take_picture(Form& form, const gfx::Bitmap& picture, const gfx::IntRect& area) {
        return form.take_picture(picture, area);
    }
    // Writes `colour` over the whole framebuffer, marking nothing: a pixel
    // that no compose writes afterwards keeps it.
    static void fill_framebuffer(Form& form, COLORREF colour) { form.m_framebuffer.fill(colour); }
    // Forgets every pixel box the form's controls keep, so that the next
    // question works each out afresh from the geometry.
    static void forget_layout(Form& form) { form.forget_layout(); }
};

struct PictureBoxTesting {
    // A snapshot of the panel's persistent bitmap, read as it is (without
    // marking it drawn everywhere, as the bitmap given to write to does).
    static Picture image(const PictureBox& p) { return make_picture(p.bitmap()); }
    // The pen's width for circles and for raw drawing on the panel's context.
    static int draw_width(const PictureBox& p) { return p.DrawWidth(); }
    static void set_draw_width(PictureBox& p, int w) { p.SetDrawWidth(w); }
    // A circle in the panel's own units (see picture_box.h).
    static void circle(PictureBox& p, double x, double y, double radius, COLORREF colour) {
        p.Circle(x, y, radius, colour);
    }
};

} // namespace forms
