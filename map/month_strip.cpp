// The twelve-month strip: for the latitude of the row pressed on the map, the
// phase image turned as it looks in each month, January at the left.

#include "app/form1.h"
#include "app/number_format.h"
#include "platform/forms/services.h"

#include <cmath>

namespace kestavar {

using namespace gfx;

StripTurn Strip_Turn(float Y, int i, bool waning) {
    const double s = std::sin(kPi * (i + 1) / 6);
    const double c = double(Y) / 15;
    StripTurn turn;
    // The same turn as the latitude panel's box for that distance from the
    // pole: the latitude's base with the seasonal term of the sky.
    if (waning) {
        turn.A = c - 23.5 * s;
        turn.shown = turn.A;
    } else {
        turn.A = 360 - c - 23.5 * s;
        turn.shown = 360 - turn.A;
    }
    turn.angle = round_to_i32(turn.A);
    return turn;
}

void Form1::world_MouseDown(int /*button*/, int /*shift*/, float /*X*/, float Y) {
    // Paint everything outside the disc cyan, so only the disc is turned and copied.
    const std::int32_t cx = round_to_i32(DiscWidth) / 2;
    const std::int32_t cy = round_to_i32(DiscHeight) / 2;
    const float limit = float(std::sqrt(2.0 * double(DiscWidth) * double(DiscWidth)));
    for (float r = DiscWidth / 2; r <= limit; r += 10)
        PicBright(1).Circle(cx, cy, r, kCyan);

    forms::DoEvents();

    const std::string separator = forms::services().decimal_separator();
    for (LoopIndex = 0; LoopIndex <= 11; ++LoopIndex) {
        const int i = LoopIndex;
        const bool waning = HScroll2->Value() > HScroll2->Max() / 2.0;
        const StripTurn turn = Strip_Turn(Y, i, waning);
        Label8(i).SetCaption("Degree " + format_double(round_places(turn.shown, 2), separator));

        Rotate_Disc(turn.angle);
        Temp->SetPicture(PicRotate->Image());
        TransparentBlt(Picture2->hDC(), 80 * i, 0, 80, 80, Temp->hDC(), 0, 0,
                       round_to_i16(DiscWidth / 15), round_to_i16(DiscHeight / 15), kMagenta);
        Picture2->Refresh();
    }
}

} // namespace kestavar
