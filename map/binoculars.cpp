// The binocular panel: two overlapping rounded lenses cut out of Picture4's
// window, through which the magnified map and the navy ground show.

#include "app/form1.h"

namespace kestavar {

using namespace gfx;

void Form1::Field_Glass(std::int32_t propHwnd, std::int32_t /*propHDC*/) {
    HRGN base = CreateRectRgn(1, 1, round_to_i32(Picture4->Width()),
                              round_to_i32(Picture4->Height()));
    const std::int32_t bottom = round_to_i32(Picture4->Height() / 15 - 10);

    HRGN left_lens = CreateRoundRectRgn(10, 20, 520, bottom, 200, 200);
    CombineRgn(base, base, left_lens, RGN_DIFF);
    HRGN right_lens = CreateRoundRectRgn(450, 20, 960, bottom, 200, 200);
    CombineRgn(base, base, right_lens, RGN_DIFF);
    DeleteObject(left_lens);
    DeleteObject(right_lens);

    forms::SetWindowRgn(forms::HWND(std::uint32_t(propHwnd)), base, TRUE);
}

} // namespace kestavar
