#pragma once
// The window's layout as tables, one per container, each with its unit; the
// colours and fonts its controls use; and the same layout in pixels, as the
// window's state holds it. The designer names of the original forms project
// appear only here, as each control's name string.

#include "app/twips.h"
#include "app/window_state.h"
#include "assets/assets.h"
#include "phase/tilt.h"
#include "platform/forms/control.h"

namespace kestavar::layout {

using assets::Id;

inline constexpr forms::COLORREF kRed = gfx::RGB(255, 0, 0);
inline constexpr forms::COLORREF kGreen = gfx::RGB(0, 255, 0);
inline constexpr forms::COLORREF kYellow = gfx::RGB(255, 255, 0);
inline constexpr forms::COLORREF kBlack = gfx::RGB(0, 0, 0);
inline constexpr forms::COLORREF kWhite = gfx::RGB(255, 255, 255);

// The phase the window opens on: a waxing crescent, 20 % lit.
inline constexpr int kFirstPhase = 29;
// Page Up and Page Down move the phase by a tenth of the way from new Moon to
// full Moon: the read-out's per cent changes by about 10 a press (0.71 a
// step), so a keyboard user goes from new to full Moon in ten presses and
// round the whole month in twenty, each press a change a pupil can see and
// hear. The arrows keep the single step, and the trough its original single step.
inline constexpr int kPhasePageKeyStep = 14;

// The read-outs' and the latitude captions' font, and the month strip's.
inline forms::Font arial_black_975() { return forms::Font{"Arial Black", 9.75, false}; }
inline forms::Font arial(double size) { return forms::Font{"Arial", size, false}; }
inline forms::Font readout_font() { return arial_black_975(); }
inline forms::Font strip_font() { return arial(8.25); }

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
struct FormTable {
    Box crosshair_horizontal{"Frame4", 6900, 7620, 750, 30};
    Box crosshair_vertical{"Frame3", 7260, 7260, 30, 705};
    Box binoculars{"Picture4", 0, 6330, 14530, 2830};
    Box upper_area{"Frame2", 0, 0, 14625, 6345};
    At large_map{"Picture1", 8880, 6540};
    Box lens_ground{"Shape6", 30, 6390, 14565, 2715}; // windowless, on the form itself
};
inline constexpr FormTable kForm;

// The upper area's children, in pixels; the frame measures in twips, so each
// is placed at 15 times its numbers. Windowed ones first, then windowless.
struct UpperAreaTable {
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
};
inline constexpr UpperAreaTable kUpperArea;

// The binocular panel's children, in twips (the panel's scale), front to back.
struct BinocularsTable {
    At longitude_title{"Label9", 8280, 0};
    At latitude_title{"Label5", 4530, 0};
    At longitude_readout{"Label6", 9480, 0};
    At latitude_readout{"Label2", 5550, 0};
    Box plate{"Shape5", 0, 60, 14415, 2655};
};
inline constexpr BinocularsTable kBinoculars;

// The month strip's first angle and name, in pixels (the strip has a pixel
// scale); start-up adds the other eleven, a slot further right each.
struct MonthStripTable {
    At slot_angle{"Label8(0)", 4, 102};
    Box month_name{"Label7(0)", 6, 84, 69, 19};
};
inline constexpr MonthStripTable kMonthStrip;

// The latitude panel, in pixels (it has a pixel scale): the note and the frame,
// and one row per latitude, from the North pole to the South pole.
struct LatitudePanelTable {
    Box note{"Label4", 372, 126, 255, 55};
    Box frame{"Shape4", 190, 1, 605, 299};
};
inline constexpr LatitudePanelTable kLatitudePanel;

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
inline constexpr LatitudeRow kLatitudeRows[kLatitudeCount] = {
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


// A place in pixels, for a container that measures in twips.
constexpr At in_twips(const At& at) {
    return {at.name, to_twips(at.left), to_twips(at.top)};
}
constexpr Box in_twips(const Box& box) {
    return {box.name, to_twips(box.left), to_twips(box.top), to_twips(box.width),
            to_twips(box.height)};
}
// Between the form's units (twips) and pixels, for its own controls: where
// one goes for a place in pixels, and how large one is in pixels. The only
// place the window converts; the small map measures in pixels itself.
constexpr double on_form(double pixels) {
    return to_twips(pixels);
}
constexpr double from_form(double units) {
    return to_pixels(units);
}

// The layout in pixels, from the tables and the pictures' own sizes (the
// disc and the maps size themselves to their pictures).
WindowLayout in_pixels();

} // namespace kestavar::layout
