/*
 * Builds the window: creates its controls at fixed places and ties their events to the handlers.
 * The constructor calls build_controls, which makes each container's children through the helpers
 * and keeps the pointers in the form's members. Among siblings of one kind, windowed or
 * windowless, the first made is in front, so moving a line can hide a control. Coordinates follow
 * the container's scale: twips in the form, its frames and Picture4, pixels in Picture2 and
 * Picture3.
 */
#include "app/form1.h"

#include "app/pictures.h"

namespace kestavar {
namespace {

using assets::Id;
using forms::Font;
using gfx::RGB;

// Turns pixel figures into the twips of Frame2 and Frame1(1): at 15 twips to the pixel, 18 * T is
// 270.
constexpr double T = forms::kTwipsPerPixel; // twips per pixel

constexpr forms::COLORREF kRed = RGB(255, 0, 0);
constexpr forms::COLORREF kGreen = RGB(0, 255, 0);
constexpr forms::COLORREF kYellow = RGB(255, 255, 0);
constexpr forms::COLORREF kBlack = RGB(0, 0, 0);
constexpr forms::COLORREF kWhite = RGB(255, 255, 255);

Font arial_black_975() { return Font{"Arial Black", 9.75, false, 204}; }
Font arial(double size) { return Font{"Arial", size, false, 204}; }

void place(forms::Control& c, double left, double top, double width, double height) {
    c.Move(left, top);
    c.SetWidth(width);
    c.SetHeight(height);
}

template <class Parent>
Frame* add_frame(Parent& parent, const char* name, double l, double t, double w, double h,
                 forms::COLORREF back) {
    auto* f = parent.template add<Frame>(name);
    place(*f, l, t, w, h);
    f->SetBackColor(back);
    return f;
}

// A borderless picture panel with a persistent bitmap, placed in its container's units.
template <class Parent>
PictureBox* add_panel(Parent& parent, const std::string& name, double l, double t, double w,
                      double h) {
    auto* p = parent.template add<PictureBox>(name);
    p->SetBorderStyle(0);
    place(*p, l, t, w, h);
    p->SetAutoRedraw(true);
    return p;
}

Label* add_label(forms::Container& parent, const std::string& name, double l, double t,
                 const std::string& caption, forms::COLORREF colour, Font font) {
    auto* label = parent.add<Label>(name);
    label->Move(l, t);
    label->SetFont(std::move(font));
    label->SetForeColor(colour);
    label->SetBackStyleTransparent(true);
    label->SetAutoSize(true);
    label->SetCaption(caption);
    return label;
}

Shape* add_box(forms::Container& parent, const std::string& name, double l, double t, double w,
               double h, forms::COLORREF border, int border_width) {
    auto* s = parent.add<Shape>(name);
    place(*s, l, t, w, h);
    s->SetBorderColor(border);
    s->SetBorderWidth(border_width);
    return s;
}

Image* add_image(forms::Container& parent, const std::string& name, double l, double t, Id id) {
    auto* image = parent.add<Image>(name);
    image->Move(l, t);
    image->SetPicture(picture(id));
    return image;
}

} // namespace

Form1::Form1() : forms::Form("Form1", 965, 611) {
    SetCaption("Kestavar");
    SetIcons({picture(Id::IconLarge), picture(Id::IconSmall)});
    SetBackColor(kWhite);
    // Runs first because the lines below use HScroll2 and world, null until then. The slider's
    // first value is also set in there, before a handler is attached, so it does not start
    // HScroll2_Change on a half-built window.
    build_controls();
    Load = [this] { Form_Load(); };
    HScroll2->Change = [this] { HScroll2_Change(); };
    HScroll2->Scroll = [this] { HScroll2_Change(); };
    world->MouseMove = [this](int b, int s, double x, double y) {
        world_MouseMove(b, s, float(x), float(y));
    };
    world->MouseDown = [this](int b, int s, double x, double y) {
        world_MouseDown(b, s, float(x), float(y));
    };
}

void Form1::build_controls() {
    // Windowed children of the form, front to back; the form measures in twips.
    Frame4 = add_frame(*this, "Frame4", 6900, 7620, 750, 30, kRed);
    // Crosses Frame4 to make a red cross: its middle is 7260 + 15 = 7275, halfway between Frame4's
    // ends at 6900 and 7650.
    Frame3 = add_frame(*this, "Frame3", 7260, 7260, 30, 705, kRed);

    Picture4 = add<PictureBox>("Picture4");
    place(*Picture4, 0, 6330, 14530, 2830);
    Picture4->SetBackColor(RGB(64, 64, 64));
    Picture4->SetBorderStyle(1);

    // Starts at 14940, right of Frame2's edge at 14625, so the work surfaces in it cover nothing
    // there though the frame is stacked in front.
    Frame1.set(1, add_frame(*this, "Frame1(1)", 14940, 60, 4425, 6525, RGB(128, 128, 128)));
    Frame2 = add_frame(*this, "Frame2", 0, 0, 14625, 6345, kBlack);

    // Made after Picture4, so the large map lies behind that panel and shows through the holes cut
    // in it.
    Picture1 = add<PictureBox>("Picture1");
    Picture1->SetBorderStyle(0);
    Picture1->SetAutoSize(true);
    Picture1->Move(8880, 6540);
    Picture1->SetPicture(picture(Id::WorldLarge));

    // The navy ground behind the binocular holes, painted on the form itself.
    Shape6 = add_box(*this, "Shape6", 30, 6390, 14565, 2715, forms::kWindowTextColour, 1);
    Shape6->SetFillStyle(forms::FillStyle::Solid);
    Shape6->SetFillColor(RGB(0, 0, 64));

    // --- Frame2: windowed HScroll2, PicDark, world, Picture2, Picture3, PicBright(0).
    HScroll2 = Frame2->add<HScrollBar>("HScroll2");
    place(*HScroll2, 18 * T, 174 * T, 117 * T, 21 * T);
    HScroll2->SetMin(0);
    HScroll2->SetMax(32767);
    HScroll2->SetSmallChange(1);
    HScroll2->SetLargeChange(1);
    HScroll2->SetValue(29);

    // Made before PicBright(0), which takes the same 140 by 140 pixel place, so the dark disc lies
    // over the bright one.
    PicDark = add_panel(*Frame2, "PicDark", 10 * T, 28 * T, 140 * T, 140 * T);
    PicDark->SetAutoSize(true);
    PicDark->SetPicture(picture(Id::DarkDisc));
    PicDark->SetScaleWidth(140); // a user scale, one unit per pixel across the disc

    // Has to come before Picture3, which spans 166 to 961 pixels across and 0 to 303 down: the map
    // at 172, 60 starts inside that area and would be covered if made later.
    world = Frame2->add<PictureBox>("world");
    world->SetBorderStyle(0);
    world->SetAutoSize(true);
    world->Move(172 * T, 60 * T);
    world->SetPicture(picture(Id::WorldSmall));

    Picture2 = add_panel(*Frame2, "Picture2", 30, 4530, 14430, 1770);
    Picture2->SetBackColor(RGB(0, 0, 128));
    // From here children are placed in pixels, though the panel itself was placed in Frame2's
    // twips: 14430 by 1770 is 962 by 118 pixels.
    Picture2->SetScaleMode(forms::ScaleMode::Pixels);
    Picture2->Cls();

    Picture3 = add_panel(*Frame2, "Picture3", 166 * T, 0, 795 * T, 303 * T);
    Picture3->SetBackColor(kBlack);
    Picture3->SetScaleMode(forms::ScaleMode::Pixels);
    Picture3->Cls();

    PicBright.set(0, add_panel(*Frame2, "PicBright(0)", 10 * T, 28 * T, 140 * T, 140 * T));
    PicBright(0).SetAutoSize(true);
    PicBright(0).SetPicture(picture(Id::BrightDisc));
    PicBright(0).SetScaleMode(forms::ScaleMode::Pixels);

    // Frame2's windowless children, first on top.
    V.set(1, add_image(*Frame2, "V(1)", 48 * T, 210 * T, Id::ArrowDown));
    Label3 = add_label(*Frame2, "Label3", 12 * T, 10 * T, "100", kYellow, arial_black_975());
    V.set(0, add_image(*Frame2, "V(0)", 48 * T, 208 * T, Id::ArrowUp));
    Shape1 = add_box(*Frame2, "Shape1", 4 * T, 4 * T, 161 * T, 295 * T, kRed, 3);

    // --- Frame1(1): the off-screen surfaces, all 140 x 140 and measured in twips.
    Frame& holder = Frame1(1);
    // The surfaces do not overlap and fit the frame's 295 by 435 pixels: going down, 4 + 140 + 4 =
    // 148 is the second place and 148 + 140 + 4 = 292 the third.
    Temp = add_panel(holder, "Temp", 152 * T, 148 * T, 140 * T, 140 * T);
    Temp->SetBackColor(forms::kWindowColour);
    Temp->SetAutoSize(true);
    Temp->SetPicture(picture(Id::DarkDisc));

    PicRotate = add_panel(holder, "PicRotate", 152 * T, 2 * T, 140 * T, 140 * T);
    PicRotate->SetBackColor(kMagenta);
    PicRotate->Cls();

    PicBright.set(1, add_panel(holder, "PicBright(1)", 4 * T, 292 * T, 140 * T, 140 * T));
    PicBright(1).SetBackColor(forms::kWindowColour);
    PicBright(1).SetPicture(picture(Id::BrightDisc));
    PicBright(1).SetDrawWidth(2);

    PicMask1 = add_panel(holder, "PicMask1", 4 * T, 148 * T, 140 * T, 140 * T);
    PicMask1->SetBackColor(forms::kWindowColour);
    PicMask1->SetPicture(picture(Id::DarkDisc));

    PicMask = add_panel(holder, "PicMask", 4 * T, 4 * T, 140 * T, 140 * T);
    // Ground and outline share cyan while the fill is magenta, so a closed shape drawn here leaves
    // a magenta figure on cyan with no visible edge line.
    PicMask->SetBackColor(kCyan);
    PicMask->SetForeColor(kCyan);
    PicMask->SetDrawWidth(1);
    PicMask->SetFillColor(kMagenta);
    PicMask->SetFillStyle(forms::FillStyle::Solid);
    PicMask->Cls();

    // --- Picture4: the binocular panel's read-outs over a black rounded plate.
    Label9 = add_label(*Picture4, "Label9", 8280, 0, "Долгота", kGreen, arial_black_975());
    Label5 = add_label(*Picture4, "Label5", 4530, 0, "Широта", kGreen, arial_black_975());
    Label6 = add_label(*Picture4, "Label6", 9480, 0, "*", kGreen, arial_black_975());
    Label2 = add_label(*Picture4, "Label2", 5550, 0, "*", kGreen, arial_black_975());
    // Made after the labels so that it is painted beneath them; its solid fill would hide them
    // otherwise.
    Shape5 = add_box(*Picture4, "Shape5", 0, 60, 14415, 2655, forms::kWindowTextColour, 2);
    Shape5->SetShape(forms::ShapeKind::RoundedRectangle);
    Shape5->SetFillStyle(forms::FillStyle::Solid);
    Shape5->SetFillColor(kBlack);

    // --- Picture2: the month strip's first name and read-out; start-up adds the rest.
    Label8.set(0, add_label(*Picture2, "Label8(0)", 4, 102, "*", kYellow, arial(8.25)));
    // Made without add_label, whose AutoSize would give up the fixed box of 69 by 19 pixels.
    Label* month = Picture2->add<Label>("Label7(0)");
    place(*month, 6, 84, 69, 19);
    month->SetFont(arial(8.25));
    month->SetForeColor(kWhite);
    month->SetBackStyleTransparent(true);
    month->SetAlignment(forms::Alignment::Left);
    month->SetCaption("Label7");
    // Load copies the lowest element, so this one is the pattern for the rest and its look is set
    // first. The copy's name keeps the part before the bracket: Label7(0) gives Label7(3) for
    // index 3.
    Label7.set(0, month);

    // --- Picture3: the latitude diagram, windowless children first on top.
    Label4 = Picture3->add<Label>("Label4");
    place(*Label4, 372, 126, 255, 55);
    Label4->SetFont(arial(12));
    Label4->SetForeColor(kGreen);
    Label4->SetBackStyleTransparent(true);
    Label4->SetAlignment(forms::Alignment::Center);
    Label4->SetWordWrap(true);
    Label4->SetCaption("Вид в текущем месяце в различных широтах, при выбранной освещенности.");

    auto latitude = [&](int index, double l, double t, const char* caption) {
        Label1.set(index, add_label(*Picture3, Label1.element_name(index), l, t, caption, kGreen,
                                    arial_black_975()));
    };
    auto box = [&](int index, double l, double t, double w, double h) {
        Shape2.set(index, add_box(*Picture3, Shape2.element_name(index), l, t, w, h, kRed, 1));
    };
    auto decoration = [&](int index, double l, double t, Id id) {
        Image1.set(index, add_image(*Picture3, Image1.element_name(index), l, t, id));
    };
    auto backing = [&](int index, double l, double t, double w, double h) {
        Shape* s = add_box(*Picture3, Shape3.element_name(index), l, t, w, h, kRed, 1);
        s->SetBackStyleOpaque(true);
        s->SetBackColor(forms::kWindowColour);
        Shape3.set(index, s);
    };

    // The indexes of the arrays do not match one another. Shape2 runs from 0 at the North pole to
    // 6 at the South, but the North pole's caption is Label1(5) and its picture Image1(6); 30°
    // south has Shape2(4), Label1(3), Image1(2) and Shape3(3).
    latitude(6, 240, 276, "South");
    box(6, 238, 240, 126, 56);
    latitude(5, 242, 42, "North");
    box(0, 238, 4, 126, 56);
    Shape4 = add_box(*Picture3, "Shape4", 190, 1, 605, 299, kRed, 2);
    Shape4->SetShape(forms::ShapeKind::RoundedRectangle);
    latitude(4, 630, 166, "Equator");
    latitude(3, 498, 236, "30*SB");
    latitude(2, 368, 268, "60*SB");
    latitude(1, 498, 102, "30*NB");
    latitude(0, 370, 70, "60*NB");
    decoration(6, 282, -4, Id::PolarBear);
    // Stretch lets the next line scale the picture to 84 by 80 pixels; at top -4 its first four
    // rows fall outside the panel.
    Image1(6).SetStretch(true);
    place(Image1(6), 282, -4, 84, 80);
    decoration(4, 310, 240, Id::Penguin);
    Image1(4).SetStretch(true);
    place(Image1(4), 310, 240, 47, 55);
    box(5, 366, 220, 128, 68);
    box(4, 496, 188, 128, 68);
    decoration(5, 688, 126, Id::Giraffe);
    decoration(3, 428, 224, Id::Lighthouse);
    decoration(2, 556, 192, Id::Kangaroo);
    decoration(1, 562, 56, Id::Camel);
    decoration(0, 420, 28, Id::Children);
    box(3, 628, 122, 108, 66);
    box(2, 496, 54, 128, 68);
    box(1, 366, 26, 128, 64);
    // Made last, so the opaque backings lie under the camel and the kangaroo. Only elements 1 and
    // 3 exist, and reading Shape3(0) or Shape3(2) throws std::out_of_range, so ask has() first.
    backing(1, 546, 52, 75, 67);
    backing(3, 544, 188, 77, 67);
}

} // namespace kestavar
