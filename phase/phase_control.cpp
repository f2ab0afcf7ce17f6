// The phase control: the unlit part of the visible disc as the window region of
// PicDark, the illumination read-out and the waxing/waning arrow.

#include "app/form1.h"

#include <string>

namespace kestavar {

using namespace gfx;

void Form1::HScroll2_Change() {
    Draw_Phase(std::int32_t(PicDark->hWnd()), std::int32_t(HScroll2->Value()));
    Draw_Latitudes();
}

void Form1::Draw_Phase(std::int32_t hWnd, std::int32_t v) {
    const double S = DiscScale;
    const double R = DiscRadius;
    const double P = R * R * kPi;
    auto whole_of = [](double x) { return round_to_i32(x); };

    HRGN Whole = CreateRectRgn(0, 0, whole_of(S), whole_of(S));
    HRGN Ellipse = 0;
    HRGN Half = 0;
    double a = 0;

    if (v <= S) {
        V(0).SetVisible(true);
        V(1).SetVisible(false);
        Ellipse = CreateEllipticRgn(whole_of(v), whole_of(S), whole_of(S - v), 0);
        if (v <= R) {
            CombineRgn(Whole, Whole, Ellipse, RGN_AND);
            Half = CreateRectRgn(0, 0, whole_of(R), whole_of(S));
            CombineRgn(Whole, Whole, Half, RGN_OR);
            a = ((R * kPi) * (S - v)) / 2;
        } else {
            CombineRgn(Whole, Whole, Ellipse, RGN_DIFF);
            Half = CreateRectRgn(whole_of(R), 0, whole_of(S), whole_of(S));
            CombineRgn(Whole, Whole, Half, RGN_DIFF);
            const double c = R * kPi;
            a = ((c - c * (S - v)) * (-1)) / 2;
        }
        Mask_Waxing(v);
    } else {
        const double d = v - S;
        V(1).SetVisible(true);
        V(0).SetVisible(false);
        Ellipse = CreateEllipticRgn(whole_of(S - d), whole_of(S), whole_of(d), 0);
        if (d <= R) {
            CombineRgn(Whole, Whole, Ellipse, RGN_DIFF);
            Half = CreateRectRgn(0, 0, whole_of(R), whole_of(S));
            CombineRgn(Whole, Whole, Half, RGN_DIFF);
            a = ((R * kPi) * (S - v)) / 2;
        } else {
            CombineRgn(Whole, Whole, Ellipse, RGN_AND);
            Half = CreateRectRgn(whole_of(R), 0, whole_of(S), whole_of(S));
            CombineRgn(Whole, Whole, Half, RGN_OR);
            const double c = R * kPi;
            a = ((c - c * (S - v)) * (-1)) / 2;
        }
        Mask_Waning(v);
    }
    DeleteObject(Ellipse);
    DeleteObject(Half);

    forms::SetWindowRgn(forms::HWND(hWnd), Whole, TRUE);

    // The divisor is never zero once the disc has been measured; before that
    // the read-out stays as it was rather than dividing by nothing.
    const std::int32_t whole_P = round_to_i32(P);
    if (whole_P != 0) {
        const std::int32_t n = round_to_i32((P - a) * 100) / whole_P;
        const std::int32_t shown = v < S ? n : 200 - n;
        Label3->SetCaption("Illumination " + std::to_string(shown) + " %");
    }

    // Compose the phase image: the mask's lit part over the dark disc, then
    // everything but that lit part over the bright disc.
    const std::int16_t N = round_to_i16(DiscWidth / 15);
    const std::int16_t H = round_to_i16(PicMask->Height() / 15);
    PicMask1->Cls();
    TransparentBlt(PicMask1->hDC(), 0, 0, N, N, PicMask->hDC(), 0, 0, N, H, kCyan);
    PicBright(1).Cls();
    TransparentBlt(PicBright(1).hDC(), 0, 0, N, N, PicMask1->hDC(), 0, 0, N, N, kMagenta);
}

} // namespace kestavar
