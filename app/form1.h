#pragma once
// The program's one window: its controls, the module state that start-up
// measures, and the procedures of the phase engine and the map explorer.
// The procedures live in one file per group: phase/ and map/.

#include "app/control_array.h"
#include "platform/forms/forms.h"

#include <cstdint>

namespace kestavar {

using forms::Frame;
using forms::HScrollBar;
using forms::Image;
using forms::Label;
using forms::PictureBox;
using forms::Shape;

class Form1 : public forms::Form {
  public:
    Form1();

    // The window's one public operation: cuts the two binocular lenses into the
    // window whose handle is given. The drawing context is accepted and unused.
    void Field_Glass(std::int32_t propHwnd, std::int32_t propHDC);

    // Event handlers, as the wiring connects them.
    void Form_Load();
    void HScroll2_Change();
    void world_MouseMove(int button, int shift, float x, float y);
    void world_MouseDown(int button, int shift, float x, float y);

    // Phase engine.
    void Draw_Phase(std::int32_t hWnd, std::int32_t v);
    void Mask_Waxing(std::int32_t v);
    void Mask_Waning(std::int32_t v);
    void Rotate_Disc(std::int32_t angle);
    void Draw_Latitudes();

    // Module state, set at start-up.
    float DiscWidth = 0;
    float DiscHeight = 0;
    double DiscScale = 0;
    double DiscRadius = 0;
    std::uint8_t LoopIndex = 0;

    // Controls placed directly in the window, front to back.
    Frame* Frame4 = nullptr;
    Frame* Frame3 = nullptr;
    PictureBox* Picture4 = nullptr;
    ControlArray<Frame> Frame1{"Frame1"};
    Frame* Frame2 = nullptr;
    PictureBox* Picture1 = nullptr;
    Shape* Shape6 = nullptr;

    // Frame2: the upper area.
    HScrollBar* HScroll2 = nullptr;
    PictureBox* PicDark = nullptr;
    PictureBox* world = nullptr;
    PictureBox* Picture2 = nullptr;
    PictureBox* Picture3 = nullptr;
    ControlArray<PictureBox> PicBright{"PicBright"};
    ControlArray<Image> V{"V"};
    Label* Label3 = nullptr;
    Shape* Shape1 = nullptr;

    // Frame1(1): the off-screen surfaces.
    PictureBox* Temp = nullptr;
    PictureBox* PicRotate = nullptr;
    PictureBox* PicMask1 = nullptr;
    PictureBox* PicMask = nullptr;

    // Picture4: the binocular panel's read-outs.
    Label* Label9 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label2 = nullptr;
    Shape* Shape5 = nullptr;

    // Picture2: the month strip.
    ControlArray<Label> Label8{"Label8"};
    ControlArray<Label> Label7{"Label7"};

    // Picture3: the latitude panel.
    Label* Label4 = nullptr;
    ControlArray<Label> Label1{"Label1"};
    ControlArray<Shape> Shape2{"Shape2"};
    ControlArray<Shape> Shape3{"Shape3"};
    Shape* Shape4 = nullptr;
    ControlArray<Image> Image1{"Image1"};

  private:
    void build_controls();
};

// Key colours of the copy chain.
constexpr forms::COLORREF kCyan = gfx::RGB(0, 255, 255);
constexpr forms::COLORREF kMagenta = gfx::RGB(255, 0, 255);
constexpr double kPi = 3.14159265358979;

// The turn of the latitude panel's box (0 = North pole .. 6 = South pole) in a month (1..12).
std::int16_t Latitude_Angle(int box, bool waning, int month);

// The turn of the month strip's slot i (month i + 1) for a press at row Y (twips).
struct StripTurn {
    double A = 0;          // the angle before rounding
    double shown = 0;      // the value its caption shows, before rounding to two places
    std::int32_t angle = 0; // what the rotator is given
};
StripTurn Strip_Turn(float Y, int i, bool waning);

} // namespace kestavar
