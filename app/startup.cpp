// Start-up: measures the disc, draws the first phase, sets the scroll range,
// lays out the month strip and cuts the binocular holes, all before the window
// is first shown.

#include "app/form1.h"
#include "app/month_caption.h"
#include "platform/forms/services.h"

namespace kestavar {

void Form1::Form_Load() {
    DiscWidth = float(PicDark->Width());
    DiscHeight = float(PicDark->Height());
    DiscScale = PicDark->ScaleWidth();
    DiscRadius = DiscScale / 2;

    // The first update runs while the scroll bar still has its default range.
    HScroll2_Change();

    HScroll2->SetMax(gfx::round_to_i16(PicDark->ScaleWidth() * 2));

    forms::Services& system = forms::services();
    Label7(0).SetCaption(month_caption(system, 1, Label7(0).GetFont()));
    for (LoopIndex = 1; LoopIndex <= 11; ++LoopIndex) {
        Label& name = Label7.Load(LoopIndex);
        name.SetLeft(Label7(LoopIndex - 1).Left() + 80);
        name.SetVisible(true);
        name.SetCaption(month_caption(system, LoopIndex + 1, name.GetFont()));

        Label& reading = Label8.Load(LoopIndex);
        reading.SetLeft(Label8(LoopIndex - 1).Left() + 80);
        reading.SetVisible(true);
    }

    Field_Glass(std::int32_t(Picture4->hWnd()), std::int32_t(Picture4->hDC()));
}

} // namespace kestavar
