// Turns the phase image about its centre onto PicRotate's magenta ground,
// counter-clockwise on screen for positive angles.

#include "app/form1.h"

#include <cmath>

namespace kestavar {

using namespace gfx;

void Form1::Rotate_Disc(std::int32_t angle) {
    PicRotate->Cls();
    const double theta = angle * kPi / 180;
    XFORM xform;
    xform.eM11 = float(std::cos(-theta));
    xform.eM12 = float(std::sin(-theta));
    xform.eM21 = float(-std::sin(-theta));
    xform.eM22 = float(std::cos(-theta));
    xform.eDx = DiscWidth / 30;
    xform.eDy = DiscHeight / 30;

    HDC dc = PicRotate->hDC();
    SetGraphicsMode(dc, GM_ADVANCED);
    SetWorldTransform(dc, &xform);

    const std::int32_t w = round_to_i32(DiscWidth / 15);
    const std::int32_t h = round_to_i32(DiscHeight / 15);
    TransparentBlt(dc, w / -2, h / -2, w, h, PicBright(1).hDC(), 0, 0, w, h, kCyan);
}

} // namespace kestavar
