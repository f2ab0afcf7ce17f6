// The latitude panel: the phase image as seen this month from seven latitudes,
// North pole to South pole, each shrunk into the top-left corner of its box.

#include "app/form1.h"
#include "platform/forms/services.h"

#include <cmath>

namespace kestavar {

using namespace gfx;

// The turn of the phase image in box `box` (0 at the North pole, 6 at the
// South pole) for `month`. The base is the latitude's own; the seasonal term
// follows the ecliptic's angle to the evening and morning horizon, steepest
// in March and shallowest in September for the northern hemisphere, so the
// evening crescent lies furthest on its back in spring.
std::int16_t Latitude_Angle(int box, bool waning, int month) {
    const double s = std::sin(month * kPi / 6);
    const int base = waning ? 30 * box : 360 - 30 * box;
    return round_to_i16(base - 23.5 * s);
}

void Form1::Draw_Latitudes() {
    Picture3->Cls();
    for (std::uint8_t i = 0; i <= 6; ++i) {
        const bool waning = HScroll2->Value() > HScroll2->Max() / 2.0;
        const std::int16_t angle = Latitude_Angle(i, waning, forms::services().current_month());

        Rotate_Disc(angle);
        Temp->SetPicture(PicRotate->Image());

        GdiTransparentBlt(Picture3->hDC(), round_to_i32(Shape2(i).Left()),
                          round_to_i32(Shape2(i).Top()), 40, 40, Temp->hDC(), 0, 0,
                          round_to_i32(DiscWidth / 15), round_to_i32(DiscHeight / 15), kMagenta);
    }
    Picture3->Refresh();
}

} // namespace kestavar
