// The two-colour mask of the phase image: magenta where the disc is lit, cyan
// everywhere else, with the black rim the base circle leaves on the lit limb.

#include "app/form1.h"

namespace kestavar {

using namespace gfx;

namespace {

// The half-disc base: a magenta disc with a black rim, then the unlit half cyan.
void draw_base(Form1& f, bool waxing) {
    const double N = f.DiscWidth / 15.0;
    f.PicMask->SetFillColor(kMagenta);
    f.PicMask->Circle(f.DiscWidth / 2, f.DiscHeight / 2, f.DiscWidth / 2, 0);
    f.PicMask->SetFillColor(kCyan);
    if (waxing)
        Rectangle(f.PicMask->hDC(), 0, 0, round_to_i32(N / 2), round_to_i32(f.DiscHeight / 15.0));
    else
        Rectangle(f.PicMask->hDC(), round_to_i32(f.DiscScale / 2), 0, round_to_i32(f.DiscScale),
                  round_to_i32(f.DiscHeight / 15.0));
}

} // namespace

void Form1::Mask_Waxing(std::int32_t v) {
    const double N = DiscWidth / 15.0;
    const double R = DiscRadius;
    HDC dc = PicMask->hDC();
    if (v <= R) {
        draw_base(*this, true);
        Ellipse(dc, round_to_i32(v), 0, round_to_i32(N - v), round_to_i32(N));
    } else {
        draw_base(*this, true);
        PicMask->SetFillColor(kMagenta);
        PicMask->SetForeColor(kMagenta);
        Ellipse(dc, round_to_i32(v), 0, round_to_i32(N - v), round_to_i32(N));
        PicMask->SetForeColor(kCyan);
    }
    PicMask->Refresh();
}

void Form1::Mask_Waning(std::int32_t v) {
    const double N = DiscWidth / 15.0;
    const double R = DiscRadius;
    const std::int32_t d = round_to_i32(v - DiscScale);
    HDC dc = PicMask->hDC();
    if (d <= R) {
        draw_base(*this, false);
        PicMask->SetFillColor(kMagenta);
        PicMask->SetForeColor(kMagenta);
        Ellipse(dc, d, 0, round_to_i32(N - d), round_to_i32(N));
        PicMask->SetForeColor(kCyan);
    } else {
        draw_base(*this, false);
        Ellipse(dc, d, 0, round_to_i32(N - d), round_to_i32(N));
    }
    PicMask->Refresh();
}

} // namespace kestavar
