// The window's layout as tables, one per container, each with its unit, and
// build_controls, which makes the controls from them.
//
// Stacking follows the order of creation, which is the one thing that decides
// it: among the windowed children of a container (frames, picture panels, the
// scroll bar) the first created is in front; the windowless ones (labels,
// shapes, images) are painted on their container, above its bitmap and below
// its windowed children, the first created on top. So build_controls creates
// each container's children front to back, in the order of the tables; in the
// latitude panel, kind by kind: the note, the captions, the boxes, the frame,
// the pictures and, lowest, the pictures' backings.

#include "app/moon_window.h"

#include "app/catalogue.h"
#include "app/pictures.h"
#include "app/twips.h"

namespace kestavar {
namespace {

using assets::Id;
using forms::Font;
using gfx::RGB;

constexpr forms::COLORREF kRed = RGB(255, 0, 0);
constexpr forms::COLORREF kGreen = RGB(0, 255, 0);
constexpr forms::COLORREF kYellow = RGB(255, 255, 0);
constexpr forms::COLORREF kBlack = RGB(0, 0, 0);
constexpr forms::COLORREF kWhite = RGB(255, 255, 255);

// The slider's range before start-up measures the disc and sets it to the
// disc's two scales: the largest a 16-bit slider takes.
constexpr int kSliderMaxBeforeStart = 32767;
// The phase the window opens on: a waxing crescent, 20 % lit.
constexpr int kFirstPhase = 29;
// Page Up and Page Down move the phase by a tenth of the way from new Moon to
// full Moon: the read-out's per cent changes by about 10 a press (0.71 a
// step), so a keyboard user goes from new to full Moon in ten presses and
// round the whole month in twenty, each press a change a pupil can see and
// hear. The arrows keep the single step, and the trough the document's.
constexpr int kPhasePageKeyStep = 14;

// A control's name, as the window's designer named it, and its place: At for
// a control that sizes itself to its picture or caption, Box for one of a given size.
struct At {
    const char* name;
    double left, top;
};
struct Box {
    const char* name;
    double left, top, width, height;
};

// The form's children, in twips (the form's own scale), front to back.
constexpr struct {
    Box crosshair_horizontal{"Frame4", 6900, 7620, 750, 30};
    Box crosshair_vertical{"Frame3", 7260, 7260, 30, 705};
    Box binoculars{"Picture4", 0, 6330, 14530, 2830};
    Box upper_area{"Frame2", 0, 0, 14625, 6345};
    At large_map{"Picture1", 8880, 6540};
    Box lens_ground{"Shape6", 30, 6390, 14565, 2715}; // windowless, on the form itself
} kForm;

// The upper area's children, in pixels; the frame measures in twips, so each
// is placed at 15 times its numbers. Windowed ones first, then windowless.
constexpr struct {
    Box phase_slider{"HScroll2", 18, 174, 117, 21};
    Box shadow_disc{"PicDark", 10, 28, 140, 140};
    At small_map{"world", 172, 60};
    Box month_strip{"Picture2", 2, 302, 962, 118};
    Box latitude_panel{"Picture3", 166, 0, 795, 303};
    Box lit_disc{"PicBright(0)", 10, 28, 140, 140};
    At waning_arrow{"V(1)", 48, 210};
    At illumination_readout{"Label3", 12, 10};
    At waxing_arrow{"V(0)", 48, 208};
    Box phase_frame{"Shape1", 4, 4, 161, 295};
} kUpperArea;

// The binocular panel's children, in twips (the panel's scale), front to back.
constexpr struct {
    At longitude_title{"Label9", 8280, 0};
    At latitude_title{"Label5", 4530, 0};
    At longitude_readout{"Label6", 9480, 0};
    At latitude_readout{"Label2", 5550, 0};
    Box plate{"Shape5", 0, 60, 14415, 2655};
} kBinoculars;

// The month strip's first angle and name, in pixels (the strip has a pixel
// scale); start-up adds the other eleven, a slot further right each.
constexpr struct {
    At slot_angle{"Label8(0)", 4, 102};
    Box month_name{"Label7(0)", 6, 84, 69, 19};
} kMonthStrip;

// The latitude panel, in pixels (it has a pixel scale): the note and the frame,
// and one row per latitude, from the North pole to the South pole.
constexpr struct {
    Box note{"Label4", 372, 126, 255, 55};
    Box frame{"Shape4", 190, 1, 605, 299};
} kLatitudePanel;

// One row per latitude; its caption's words are the catalogue's
// (app/catalogue.h). A picture with a size is stretched to it, one without
// shows at its own size; a backing without a size is none.
struct Place {
    double left = 0, top = 0, width = 0, height = 0;
};
struct LatitudeRow {
    Latitude latitude;
    Place box;
    Place caption_at;
    Id picture;
    Place picture_at;
    Place backing;
    struct {
        const char *box, *caption, *picture, *backing;
    } names;
};

// clang-format off
constexpr LatitudeRow kLatitudeRows[kLatitudeCount] = {
    // latitude, box, where the caption stands, picture;
    // where the picture stands (and its size if stretched), backing, designer names
    {Latitude::NorthPole, {238, 4, 126, 56},   {242, 42},  Id::PolarBear,
     {282, -4, 84, 80},  {},                 {"Shape2(0)", "Label1(5)", "Image1(6)", nullptr}},
    {Latitude::North60,   {366, 26, 128, 64},  {370, 70},  Id::Children,
     {420, 28},          {},                 {"Shape2(1)", "Label1(0)", "Image1(0)", nullptr}},
    {Latitude::North30,   {496, 54, 128, 68},  {498, 102}, Id::Camel,
     {562, 56},          {546, 52, 75, 67},  {"Shape2(2)", "Label1(1)", "Image1(1)", "Shape3(1)"}},
    {Latitude::Equator,   {628, 122, 108, 66}, {630, 166}, Id::Giraffe,
     {688, 126},         {},                 {"Shape2(3)", "Label1(4)", "Image1(5)", nullptr}},
    {Latitude::South30,   {496, 188, 128, 68}, {498, 236}, Id::Kangaroo,
     {556, 192},         {544, 188, 77, 67}, {"Shape2(4)", "Label1(3)", "Image1(2)", "Shape3(3)"}},
    {Latitude::South60,   {366, 220, 128, 68}, {368, 268}, Id::Lighthouse,
     {428, 224},         {},                 {"Shape2(5)", "Label1(2)", "Image1(3)", nullptr}},
    {Latitude::SouthPole, {238, 240, 126, 56}, {240, 276}, Id::Penguin,
     {310, 240, 47, 55}, {},                 {"Shape2(6)", "Label1(6)", "Image1(4)", nullptr}},
};
// clang-format on

constexpr bool rows_follow_their_latitudes() {
    for (int i = 0; i < kLatitudeCount; ++i)
        if (int(kLatitudeRows[i].latitude) != i) return false;
    return true;
}
static_assert(rows_follow_their_latitudes(), "row i of kLatitudeRows is latitude i");

Font arial_black_975() {
    return Font{"Arial Black", 9.75, false};
}
Font arial(double size) {
    return Font{"Arial", size, false};
}

// A place in pixels, for a container that measures in twips.
constexpr At in_twips(const At& at) {
    return {at.name, to_twips(at.left), to_twips(at.top)};
}
constexpr Box in_twips(const Box& box) {
    return {box.name, to_twips(box.left), to_twips(box.top), to_twips(box.width),
            to_twips(box.height)};
}

constexpr At at(const char* name, const Place& p) {
    return {name, p.left, p.top};
}
constexpr Box box(const char* name, const Place& p) {
    return {name, p.left, p.top, p.width, p.height};
}

template <class T> T* create(forms::Container& parent, const At& at) {
    auto* c = parent.add<T>(at.name);
    c->Move(at.left, at.top);
    return c;
}
template <class T> T* create(forms::Container& parent, const Box& box) {
    auto* c = parent.add<T>(box.name);
    c->Move(box.left, box.top, box.width, box.height);
    return c;
}

Frame* add_frame(forms::Container& parent, const Box& box, forms::COLORREF back) {
    auto* f = create<Frame>(parent, box);
    f->SetBackColor(back);
    return f;
}

// A borderless picture panel with a persistent bitmap.
PictureBox* add_panel(forms::Container& parent, const Box& box) {
    auto* p = parent.add<PictureBox>(box.name);
    p->SetBorderStyle(0);
    p->Move(box.left, box.top, box.width, box.height);
    p->SetAutoRedraw(true);
    return p;
}

// A borderless panel that sizes itself to its picture.
PictureBox* add_picture_panel(forms::Container& parent, const At& at, Id id) {
    auto* p = parent.add<PictureBox>(at.name);
    p->SetBorderStyle(0);
    p->SetAutoSize(true);
    p->Move(at.left, at.top);
    p->SetPicture(picture(id));
    return p;
}

Label* add_label(forms::Container& parent, const At& at, const std::string& caption,
                 forms::COLORREF colour, Font font) {
    auto* label = create<Label>(parent, at);
    label->SetFont(std::move(font));
    label->SetForeColor(colour);
    label->SetBackStyleTransparent(true);
    label->SetAutoSize(true);
    label->SetCaption(caption);
    return label;
}

Shape* add_box(forms::Container& parent, const Box& box, forms::COLORREF border, int border_width) {
    auto* s = create<Shape>(parent, box);
    s->SetBorderColor(border);
    s->SetBorderWidth(border_width);
    return s;
}

Image* add_image(forms::Container& parent, const At& at, Id id) {
    auto* image = create<Image>(parent, at);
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
    m_controls.phase_slider->Change = [this] { on_phase_change(); };
    m_controls.phase_slider->Scroll = [this] { on_phase_change(); };
    m_controls.small_map->MouseMove = [this](int, int, double x, double y) {
        on_map_hover(float(x), float(y));
    };
    m_controls.small_map->MouseDown = [this](int, int, double, double y) {
        on_map_press(float(y));
    };
    m_menu.emplace(*this, m_controls.small_map->hWnd());
}

void MoonWindow::build_controls() {
    MoonWindowControls& c = m_controls;
    // --- The form's children.
    c.crosshair_horizontal = add_frame(*this, kForm.crosshair_horizontal, kRed);
    c.crosshair_vertical = add_frame(*this, kForm.crosshair_vertical, kRed);

    c.binoculars = create<PictureBox>(*this, kForm.binoculars);
    c.binoculars->SetBackColor(RGB(64, 64, 64));
    c.binoculars->SetBorderStyle(1);

    c.upper_area = add_frame(*this, kForm.upper_area, kBlack);

    c.large_map = add_picture_panel(*this, kForm.large_map, Id::WorldLarge);

    // The navy ground behind the binocular holes, painted on the form itself.
    c.lens_ground = add_box(*this, kForm.lens_ground, forms::kWindowTextColour, 1);
    c.lens_ground->SetFillStyle(forms::FillStyle::Solid);
    c.lens_ground->SetFillColor(RGB(0, 0, 64));

    // --- The upper area's children.
    c.phase_slider = create<HScrollBar>(*c.upper_area, in_twips(kUpperArea.phase_slider));
    c.phase_slider->SetMin(0);
    c.phase_slider->SetMax(kSliderMaxBeforeStart);
    c.phase_slider->SetSmallChange(1);
    c.phase_slider->SetLargeChange(1);
    c.phase_slider->SetPageKeyChange(kPhasePageKeyStep);
    c.phase_slider->SetValue(kFirstPhase);

    c.shadow_disc = add_panel(*c.upper_area, in_twips(kUpperArea.shadow_disc));
    c.shadow_disc->SetAutoSize(true);
    c.shadow_disc->SetPicture(picture(Id::DarkDisc));
    // A user scale of one unit per pixel across the disc: the phase scale.
    c.shadow_disc->SetScaleWidth(kUpperArea.shadow_disc.width);

    c.small_map = add_picture_panel(*c.upper_area, in_twips(kUpperArea.small_map), Id::WorldSmall);

    c.month_strip = add_panel(*c.upper_area, in_twips(kUpperArea.month_strip));
    c.month_strip->SetBackColor(RGB(0, 0, 128));
    c.month_strip->SetScaleMode(forms::ScaleMode::Pixels);
    c.month_strip->Cls();

    c.latitude_panel = add_panel(*c.upper_area, in_twips(kUpperArea.latitude_panel));
    c.latitude_panel->SetBackColor(kBlack);
    c.latitude_panel->SetScaleMode(forms::ScaleMode::Pixels);
    c.latitude_panel->Cls();

    // The bright disc behind the shadow disc: it shows where the shadow's shape lets it.
    c.lit_disc = add_panel(*c.upper_area, in_twips(kUpperArea.lit_disc));
    c.lit_disc->SetAutoSize(true);
    c.lit_disc->SetPicture(picture(Id::BrightDisc));
    c.lit_disc->SetScaleMode(forms::ScaleMode::Pixels);

    c.waning_arrow = add_image(*c.upper_area, in_twips(kUpperArea.waning_arrow), Id::ArrowDown);
    c.illumination_readout = add_label(*c.upper_area, in_twips(kUpperArea.illumination_readout),
                                       "100", kYellow, arial_black_975());
    c.waxing_arrow = add_image(*c.upper_area, in_twips(kUpperArea.waxing_arrow), Id::ArrowUp);
    c.phase_frame = add_box(*c.upper_area, in_twips(kUpperArea.phase_frame), kRed, 3);

    // --- The binocular panel's read-outs over a black rounded plate.
    c.longitude_title =
        add_label(*c.binoculars, kBinoculars.longitude_title, words().longitude_title, kGreen, arial_black_975());
    c.latitude_title =
        add_label(*c.binoculars, kBinoculars.latitude_title, words().latitude_title, kGreen, arial_black_975());
    c.longitude_readout =
        add_label(*c.binoculars, kBinoculars.longitude_readout, "*", kGreen, arial_black_975());
    c.latitude_readout =
        add_label(*c.binoculars, kBinoculars.latitude_readout, "*", kGreen, arial_black_975());
    c.binocular_plate = add_box(*c.binoculars, kBinoculars.plate, forms::kWindowTextColour, 2);
    c.binocular_plate->SetShape(forms::ShapeKind::RoundedRectangle);
    c.binocular_plate->SetFillStyle(forms::FillStyle::Solid);
    c.binocular_plate->SetFillColor(kBlack);

    // --- The month strip's first angle and name.
    c.slot_angles.set(0,
                      add_label(*c.month_strip, kMonthStrip.slot_angle, "*", kYellow, arial(8.25)));
    Label* month = create<Label>(*c.month_strip, kMonthStrip.month_name);
    month->SetFont(arial(8.25));
    month->SetForeColor(kWhite);
    month->SetBackStyleTransparent(true);
    month->SetAlignment(forms::Alignment::Left);
    month->SetCaption("Label7");
    c.month_names.set(0, month);

    // --- The latitude panel, kind by kind (see the top of the file).
    c.latitude_note = create<Label>(*c.latitude_panel, kLatitudePanel.note);
    c.latitude_note->SetFont(arial(12));
    c.latitude_note->SetForeColor(kGreen);
    c.latitude_note->SetBackStyleTransparent(true);
    c.latitude_note->SetAlignment(forms::Alignment::Center);
    c.latitude_note->SetWordWrap(true);
    c.latitude_note->SetCaption(words().latitude_note);

    for (const LatitudeRow& row : kLatitudeRows)
        c.latitude(row.latitude).caption =
            add_label(*c.latitude_panel, at(row.names.caption, row.caption_at),
                      words().latitude_boxes[std::size_t(row.latitude)], kGreen,
                      arial_black_975());
    for (const LatitudeRow& row : kLatitudeRows)
        c.latitude(row.latitude).box =
            add_box(*c.latitude_panel, box(row.names.box, row.box), kRed, 1);
    c.latitude_frame = add_box(*c.latitude_panel, kLatitudePanel.frame, kRed, 2);
    c.latitude_frame->SetShape(forms::ShapeKind::RoundedRectangle);
    for (const LatitudeRow& row : kLatitudeRows) {
        const Place& p = row.picture_at;
        Image* image = add_image(*c.latitude_panel, at(row.names.picture, p), row.picture);
        if (p.width > 0) {
            image->SetStretch(true);
            image->Move(p.left, p.top, p.width, p.height);
        }
        c.latitude(row.latitude).picture = image;
    }
    for (const LatitudeRow& row : kLatitudeRows) {
        if (row.backing.width <= 0) continue;
        Shape* backing = add_box(*c.latitude_panel, box(row.names.backing, row.backing), kRed, 1);
        backing->SetBackStyleOpaque(true);
        backing->SetBackColor(forms::kWindowColour);
        c.latitude(row.latitude).backing = backing;
    }
}

} // namespace kestavar
