// Built with the region calls because the result is handed to the window as a
// region handle, which the window then owns.

#include "map/binoculars.h"

namespace kestavar {

using namespace gfx;

void cut_binocular_lenses(forms::HWND window, HDC /*dc*/) {
    const forms::Control* panel = forms::control_of(window);
    if (!panel) return;
    HRGN plate = CreateRectRgn(1, 1, round_to_i32(panel->Width()), round_to_i32(panel->Height()));
    const std::int32_t bottom = round_to_i32(panel->Height() / 15 - 10);

    HRGN left_lens = CreateRoundRectRgn(10, 20, 520, bottom, 200, 200);
    CombineRgn(plate, plate, left_lens, RGN_DIFF);
    HRGN right_lens = CreateRoundRectRgn(450, 20, 960, bottom, 200, 200);
    CombineRgn(plate, plate, right_lens, RGN_DIFF);
    DeleteObject(left_lens);
    DeleteObject(right_lens);

    forms::SetWindowRgn(window, plate, TRUE);
}

} // namespace kestavar
