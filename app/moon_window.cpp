#include "app/moon_window.h"

#include "app/pictures.h"

namespace kestavar {
namespace {

using assets::Id;
using forms::Font;
using gfx::RGB;

constexpr double T = forms::kTwipsPerPixel; // twips per pixel

constexpr forms::COLORREF kRed = RGB(255, 0, 0);
constexpr forms::COLORREF kGreen = RGB(0, 255, 0);
constexpr forms::COLORREF kYellow = RGB(255, 255, 0);
constexpr forms::COLORREF kBlack = RGB(0, 0, 0);
constexpr forms::COLORREF kWhite = RGB(255, 255, 255);

Font arial_black_975() { return Font{"Arial Black", 9.75, false, 204}; }
Font arial(double size) { return Font{"Arial", size, false, 204}; }

void place(forms::Control& c, double left, double top, double width, double height) {
    c.Move(left, top, width, height);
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

MoonWindow::MoonWindow()
    : forms::Form("Form1", 965, 611),
      m_phase_image(picture(Id::DarkDisc)->pixels, picture(Id::BrightDisc)->pixels) {
    SetCaption("Kestavar");
    SetIcons({picture(Id::IconLarge), picture(Id::IconSmall)});
    SetBackColor(kWhite);
    build_controls();
    Load = [this] { start(); };
    phase_slider->Change = [this] { on_phase_change(); };
    phase_slider->Scroll = [this] { on_phase_change(); };
    small_map->MouseMove = [this](int, int, double x, double y) { on_map_hover(float(x), float(y)); };
    small_map->MouseDown = [this](int, int, double, double y) { on_map_press(float(y)); };
}

void MoonWindow::build_controls() {
    // Windowed children of the form, front to back; the form measures in twips.
    crosshair_horizontal = add_frame(*this, "Frame4", 6900, 7620, 750, 30, kRed);
    crosshair_vertical = add_frame(*this, "Frame3", 7260, 7260, 30, 705, kRed);

    binoculars = add<PictureBox>("Picture4");
    place(*binoculars, 0, 6330, 14530, 2830);
    binoculars->SetBackColor(RGB(64, 64, 64));
    binoculars->SetBorderStyle(1);

    upper_area = add_frame(*this, "Frame2", 0, 0, 14625, 6345, kBlack);

    large_map = add<PictureBox>("Picture1");
    large_map->SetBorderStyle(0);
    large_map->SetAutoSize(true);
    large_map->Move(8880, 6540);
    large_map->SetPicture(picture(Id::WorldLarge));

    // The navy ground behind the binocular holes, painted on the form itself.
    lens_ground = add_box(*this, "Shape6", 30, 6390, 14565, 2715, forms::kWindowTextColour, 1);
    lens_ground->SetFillStyle(forms::FillStyle::Solid);
    lens_ground->SetFillColor(RGB(0, 0, 64));

    // --- The upper area's windowed children, front to back.
    phase_slider = upper_area->add<HScrollBar>("HScroll2");
    place(*phase_slider, 18 * T, 174 * T, 117 * T, 21 * T);
    phase_slider->SetMin(0);
    phase_slider->SetMax(32767);
    phase_slider->SetSmallChange(1);
    phase_slider->SetLargeChange(1);
    phase_slider->SetValue(29);

    shadow_disc = add_panel(*upper_area, "PicDark", 10 * T, 28 * T, 140 * T, 140 * T);
    shadow_disc->SetAutoSize(true);
    shadow_disc->SetPicture(picture(Id::DarkDisc));
    shadow_disc->SetScaleWidth(140); // a user scale, one unit per pixel across the disc

    small_map = upper_area->add<PictureBox>("world");
    small_map->SetBorderStyle(0);
    small_map->SetAutoSize(true);
    small_map->Move(172 * T, 60 * T);
    small_map->SetPicture(picture(Id::WorldSmall));

    month_strip = add_panel(*upper_area, "Picture2", 30, 4530, 14430, 1770);
    month_strip->SetBackColor(RGB(0, 0, 128));
    month_strip->SetScaleMode(forms::ScaleMode::Pixels);
    month_strip->Cls();

    latitude_panel = add_panel(*upper_area, "Picture3", 166 * T, 0, 795 * T, 303 * T);
    latitude_panel->SetBackColor(kBlack);
    latitude_panel->SetScaleMode(forms::ScaleMode::Pixels);
    latitude_panel->Cls();

    // The bright disc behind the shadow disc: it shows where the shadow's shape lets it.
    lit_disc = add_panel(*upper_area, "PicBright(0)", 10 * T, 28 * T, 140 * T, 140 * T);
    lit_disc->SetAutoSize(true);
    lit_disc->SetPicture(picture(Id::BrightDisc));
    lit_disc->SetScaleMode(forms::ScaleMode::Pixels);

    // The upper area's windowless children, first on top.
    waning_arrow = add_image(*upper_area, "V(1)", 48 * T, 210 * T, Id::ArrowDown);
    illumination_readout =
        add_label(*upper_area, "Label3", 12 * T, 10 * T, "100", kYellow, arial_black_975());
    waxing_arrow = add_image(*upper_area, "V(0)", 48 * T, 208 * T, Id::ArrowUp);
    phase_frame = add_box(*upper_area, "Shape1", 4 * T, 4 * T, 161 * T, 295 * T, kRed, 3);

    // --- The binocular panel's read-outs over a black rounded plate.
    longitude_title = add_label(*binoculars, "Label9", 8280, 0, "Долгота", kGreen, arial_black_975());
    latitude_title = add_label(*binoculars, "Label5", 4530, 0, "Широта", kGreen, arial_black_975());
    longitude_readout = add_label(*binoculars, "Label6", 9480, 0, "*", kGreen, arial_black_975());
    latitude_readout = add_label(*binoculars, "Label2", 5550, 0, "*", kGreen, arial_black_975());
    binocular_plate = add_box(*binoculars, "Shape5", 0, 60, 14415, 2655, forms::kWindowTextColour, 2);
    binocular_plate->SetShape(forms::ShapeKind::RoundedRectangle);
    binocular_plate->SetFillStyle(forms::FillStyle::Solid);
    binocular_plate->SetFillColor(kBlack);

    // --- The month strip's first angle and name; start-up adds the other eleven.
    slot_angles.set(0, add_label(*month_strip, "Label8(0)", 4, 102, "*", kYellow, arial(8.25)));
    Label* month = month_strip->add<Label>("Label7(0)");
    place(*month, 6, 84, 69, 19);
    month->SetFont(arial(8.25));
    month->SetForeColor(kWhite);
    month->SetBackStyleTransparent(true);
    month->SetAlignment(forms::Alignment::Left);
    month->SetCaption("Label7");
    month_names.set(0, month);

    // --- The latitude panel, windowless children first on top.
    latitude_note = latitude_panel->add<Label>("Label4");
    place(*latitude_note, 372, 126, 255, 55);
    latitude_note->SetFont(arial(12));
    latitude_note->SetForeColor(kGreen);
    latitude_note->SetBackStyleTransparent(true);
    latitude_note->SetAlignment(forms::Alignment::Center);
    latitude_note->SetWordWrap(true);
    latitude_note->SetCaption("Вид в текущем месяце в различных широтах, при выбранной освещенности.");

    auto latitude = [&](int index, double l, double t, const char* caption) {
        latitude_names.set(index, add_label(*latitude_panel, latitude_names.element_name(index), l,
                                            t, caption, kGreen, arial_black_975()));
    };
    auto box = [&](int index, double l, double t, double w, double h) {
        latitude_boxes.set(
            index, add_box(*latitude_panel, latitude_boxes.element_name(index), l, t, w, h, kRed, 1));
    };
    auto decoration = [&](int index, double l, double t, Id id) {
        latitude_pictures.set(
            index, add_image(*latitude_panel, latitude_pictures.element_name(index), l, t, id));
    };
    auto backing = [&](int index, double l, double t, double w, double h) {
        Shape* s = add_box(*latitude_panel, picture_backings.element_name(index), l, t, w, h, kRed, 1);
        s->SetBackStyleOpaque(true);
        s->SetBackColor(forms::kWindowColour);
        picture_backings.set(index, s);
    };

    latitude(6, 240, 276, "South");
    box(6, 238, 240, 126, 56);
    latitude(5, 242, 42, "North");
    box(0, 238, 4, 126, 56);
    latitude_frame = add_box(*latitude_panel, "Shape4", 190, 1, 605, 299, kRed, 2);
    latitude_frame->SetShape(forms::ShapeKind::RoundedRectangle);
    latitude(4, 630, 166, "Equator");
    latitude(3, 498, 236, "30*SB");
    latitude(2, 368, 268, "60*SB");
    latitude(1, 498, 102, "30*NB");
    latitude(0, 370, 70, "60*NB");
    decoration(6, 282, -4, Id::PolarBear);
    latitude_pictures(6).SetStretch(true);
    place(latitude_pictures(6), 282, -4, 84, 80);
    decoration(4, 310, 240, Id::Penguin);
    latitude_pictures(4).SetStretch(true);
    place(latitude_pictures(4), 310, 240, 47, 55);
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
    backing(1, 546, 52, 75, 67);
    backing(3, 544, 188, 77, 67);
}

} // namespace kestavar
