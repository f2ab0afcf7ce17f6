// The map read-out and magnifier: the large map follows the mouse so the point
// under it sits at the crosshair, and the read-outs give its latitude and longitude.

#include "app/form1.h"
#include "app/number_format.h"
#include "platform/forms/services.h"

#include <string>

namespace kestavar {

using namespace gfx;

void Form1::world_MouseMove(int /*button*/, int /*shift*/, float X, float Y) {
    const std::int32_t mx = round_to_i32(Picture1->Width() / world->Width());
    const std::int32_t my = round_to_i32(Picture1->Height() / world->Height());

    Picture1->SetLeft(Frame3->Left() - double(X) * mx);
    Picture1->SetTop(Frame4->Top() - double(Y) * my);

    const bool inside = X > 0 && X < world->Width() && Y > 0 && Y < world->Height();
    if (inside) {
        Picture1->SetVisible(true);
        forms::SetCapture(world->hWnd());
    } else {
        Picture1->SetVisible(false);
        forms::ReleaseCapture();
    }

    const std::string separator = forms::services().decimal_separator();
    const std::int32_t divisor = round_to_i32(float(world->Height()) / 180.0f);
    // A map too small to hold a row per degree leaves the latitude as it was.
    if (divisor != 0) {
        const std::int32_t row = round_to_i32(Y) / divisor;
        const std::int32_t middle = round_to_i32(world->Height()) / 2;
        if (Y < middle)
            Label2->SetCaption(std::to_string(90 - row) + "°" + " NB");
        else
            Label2->SetCaption(std::to_string(row - 90) + "°" + " SB");
    }

    const float half_width = float(world->Width()) / 2.0f;
    if (X < half_width) {
        const float value = 180.0f - X / 15.0f;
        Label6->SetCaption(format_single(value, separator) + "°" + " W");
    } else {
        const float value = (180.0f - X / 15.0f) * -1.0f;
        Label6->SetCaption(format_single(value, separator) + "°" + " E");
    }

    if (!Label2->Caption().empty() && Label2->Caption()[0] == '0') Label2->SetCaption("Equator");
}

} // namespace kestavar
