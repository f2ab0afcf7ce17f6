// The window: its state, its three views and the events between them, and
// make_views, which makes the controls from the layout tables (app/layout.h).
//
// Stacking follows the order of creation, which is the one thing that decides
// it: among the windowed children of a container (frames, picture panels, the
// scroll bar) the first created is in front; the windowless ones (labels,
// shapes, images) are painted on their container, above its bitmap and below
// its windowed children, the first created on top. So make_views creates
// each container's children front to back, in the order of the tables; in the
// latitude panel, kind by kind: the note, the captions, the boxes, the frame,
// the pictures and, lowest, the pictures' backings.

#include "app/moon_window.h"

#include "app/layout.h"
#include "app/pictures.h"
#include "app/window_picture.h"
#include "platform/forms/voicing.h"
#include "platform/system/services.h"

namespace kestavar {
namespace {

using namespace layout;
using forms::Font;
using forms::Frame;
using forms::HScrollBar;
using forms::Image;
using forms::Label;
using forms::PictureBox;
using forms::Shape;
using gfx::RGB;

// The slider's range until the first show sets the state's: the largest a
// 16-bit slider takes.
constexpr int kSliderMaxBeforeStart = 32767;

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

// A borderless panel that sizes itself to its picture, in the given scale
// (set first, while the panel has no size yet: nothing to lay out again).
PictureBox* add_picture_panel(forms::Container& parent, const At& at, Id id,
                              forms::ScaleMode scale = forms::ScaleMode::Twips) {
    auto* p = parent.add<PictureBox>(at.name);
    p->SetScaleMode(scale);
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
      m_state(WindowState::initial(layout::in_pixels(), LanguageFacts::from(sys::services()),
                                   sys::services().current_month())),
      m_views(make_views(*this)) {
    Load = [this] { start(); };
    m_menu.emplace(*this, m_views.map.small_map_window());
    m_menu->LanguageChosen = [this] { on_language(); };
    m_menu->add([this] {
        forms::MenuItem item;
        item.text = m_state.language.words.save_picture;
        item.chosen = [this] { save_picture(); };
        return item;
    });
    // Speak: the window says aloud what it announces (F8 too).
    m_menu->add([this] {
        forms::MenuItem item;
        item.kind = forms::MenuItem::Kind::Check;
        item.text = m_state.language.words.speak;
        item.checked = forms::VoicingOn();
        item.chosen = [] { forms::ToggleVoicing(); };
        return item;
    });
}

void MoonWindow::save_picture() {
    // The window as it shows now: the menu has closed before this runs. It is
    // composed apart: the framebuffer's own composing would take what waits
    // for the screen (where the menu lay) and the screen would never get it.
    gfx::Bitmap picture(width_px(), height_px());
    compose(picture);
    const SavedPicture saved = save_window_picture(picture, m_state.phase.value());
    const Words& w = m_state.language.words;
    const std::string text = saved.saved           ? fill(w.picture_saved, {saved.path})
                             : saved.folder.empty() ? w.no_pictures_folder
                                                    : fill(w.picture_not_saved, {saved.folder});
    m_menu->note().open(*this, w.save_picture, text);
}

void MoonWindow::start() {
    show();
    m_views.map.start(m_state);
    show_opening();
}

void MoonWindow::show_opening() {
    if (m_opening.phase) on_phase(*m_opening.phase);
    if (m_opening.months) {
        // As a press on the latitude's row, but without its yield: nothing waits yet.
        m_state.start_press();
        show();
        m_state.press(map_position(*m_opening.months, 0).y);
        show();
    }
    if (m_opening.point) {
        const MapPosition p = map_position(m_opening.point->latitude, m_opening.point->longitude);
        on_map_move(p.x, p.y);
        // The mouse is not over the map: nothing holds it.
        forms::ReleaseCapture();
        forms::MoveKeyboardPoint(m_views.map.small_map_window(), int(p.x), int(p.y));
    }
}

Opening MoonWindow::now_as_opening() const {
    Opening now;
    now.phase = m_state.phase.value();
    const std::optional<MapSpot>& spot = m_state.spot;
    if (spot && spot->magnified.over_map && spot->point.latitude) {
        const Degrees d = signed_degrees(spot->point);
        now.point = MapPlace{d.latitude, d.longitude};
    }
    if (m_state.pressed) now.months = 90 - gfx::round_to_i32(m_state.pressed->row);
    const std::string& language = m_state.language.words.language;
    if (!language.empty()) now.language = language;
    return now;
}

void MoonWindow::show() {
    m_views.phase.show(m_state);
    m_views.map.show(m_state);
    m_views.latitudes.show(m_state);
}

void MoonWindow::on_phase(int value) {
    // The clock is asked at each change: the latitudes show this month.
    m_state.set_phase(value, sys::services().current_month());
    show();
}

void MoonWindow::on_language() {
    // The language chosen is in force already: its words, months and numbers.
    m_state.set_language(LanguageFacts::from(sys::services()));
    show();
}

void MoonWindow::on_map_move(double column, double row) {
    m_state.move_to(column, row);
    show();
}

void MoonWindow::on_map_press(double row) {
    m_state.start_press();
    show();
    // Waiting input runs first, a phase change included: the strip then shows
    // the phase as it is after the yield.
    forms::DoEvents();
    m_state.press(row);
    show();
}

MoonWindow::Views MoonWindow::make_views(MoonWindow& window) {
    window.SetCaption("Kestavar");
    window.SetIcons({picture(Id::IconLarge), picture(Id::IconSmall)});
    window.SetBackColor(kWhite);
    const Words& words = window.m_state.language.words;
    PhaseView::Controls phase;
    MapView::Controls map;
    LatitudesView::Controls latitudes;

    // --- The form's children.
    map.crosshair_horizontal = add_frame(window, kForm.crosshair_horizontal, kRed);
    map.crosshair_vertical = add_frame(window, kForm.crosshair_vertical, kRed);

    map.binoculars = create<PictureBox>(window, kForm.binoculars);
    map.binoculars->SetBackColor(RGB(64, 64, 64));
    map.binoculars->SetBorderStyle(1);

    Frame* upper_area = add_frame(window, kForm.upper_area, kBlack);

    map.large_map = add_picture_panel(window, kForm.large_map, Id::WorldLarge);

    // The navy ground behind the binocular holes, painted on the form itself.
    map.lens_ground = add_box(window, kForm.lens_ground, forms::kWindowTextColour, 1);
    map.lens_ground->SetFillStyle(forms::FillStyle::Solid);
    map.lens_ground->SetFillColor(RGB(0, 0, 64));

    // --- The upper area's children.
    phase.slider = create<HScrollBar>(*upper_area, in_twips(kUpperArea.phase_slider));
    phase.slider->SetMin(0);
    phase.slider->SetMax(kSliderMaxBeforeStart);
    phase.slider->SetSmallChange(1);
    phase.slider->SetLargeChange(1);
    phase.slider->SetPageKeyChange(kPhasePageKeyStep);

    phase.shadow_disc = add_panel(*upper_area, in_twips(kUpperArea.shadow_disc));
    phase.shadow_disc->SetAutoSize(true);
    phase.shadow_disc->SetPicture(picture(Id::DarkDisc));
    // A user scale of one unit per pixel across the disc: the phase scale.
    phase.shadow_disc->SetScaleWidth(kUpperArea.shadow_disc.width);

    // Its mouse events in pixels, as the window counts.
    map.small_map = add_picture_panel(*upper_area, in_twips(kUpperArea.small_map), Id::WorldSmall,
                                      forms::ScaleMode::Pixels);

    latitudes.strip = add_panel(*upper_area, in_twips(kUpperArea.month_strip));
    latitudes.strip->SetBackColor(RGB(0, 0, 128));
    latitudes.strip->SetScaleMode(forms::ScaleMode::Pixels);
    latitudes.strip->Cls();

    latitudes.panel = add_panel(*upper_area, in_twips(kUpperArea.latitude_panel));
    latitudes.panel->SetBackColor(kBlack);
    latitudes.panel->SetScaleMode(forms::ScaleMode::Pixels);
    latitudes.panel->Cls();

    // The bright disc behind the shadow disc: it shows where the shadow's shape lets it.
    phase.lit_disc = add_panel(*upper_area, in_twips(kUpperArea.lit_disc));
    phase.lit_disc->SetAutoSize(true);
    phase.lit_disc->SetPicture(picture(Id::BrightDisc));
    phase.lit_disc->SetScaleMode(forms::ScaleMode::Pixels);

    phase.waning_arrow = add_image(*upper_area, in_twips(kUpperArea.waning_arrow), Id::ArrowDown);
    phase.illumination_readout = add_label(*upper_area, in_twips(kUpperArea.illumination_readout),
                                           "100", kYellow, arial_black_975());
    phase.waxing_arrow = add_image(*upper_area, in_twips(kUpperArea.waxing_arrow), Id::ArrowUp);
    phase.frame = add_box(*upper_area, in_twips(kUpperArea.phase_frame), kRed, 3);

    // --- The binocular panel's read-outs over a black rounded plate.
    map.longitude_title = add_label(*map.binoculars, kBinoculars.longitude_title,
                                    words.longitude_title, kGreen, readout_font());
    map.latitude_title = add_label(*map.binoculars, kBinoculars.latitude_title,
                                   words.latitude_title, kGreen, readout_font());
    map.longitude_readout =
        add_label(*map.binoculars, kBinoculars.longitude_readout, "*", kGreen, readout_font());
    map.latitude_readout =
        add_label(*map.binoculars, kBinoculars.latitude_readout, "*", kGreen, readout_font());
    map.plate = add_box(*map.binoculars, kBinoculars.plate, forms::kWindowTextColour, 2);
    map.plate->SetShape(forms::ShapeKind::RoundedRectangle);
    map.plate->SetFillStyle(forms::FillStyle::Solid);
    map.plate->SetFillColor(kBlack);

    // --- The month strip's first angle and name.
    latitudes.slot_angles.set(
        0, add_label(*latitudes.strip, kMonthStrip.slot_angle, "*", kYellow, strip_font()));
    Label* month = create<Label>(*latitudes.strip, kMonthStrip.month_name);
    month->SetFont(strip_font());
    month->SetForeColor(kWhite);
    month->SetBackStyleTransparent(true);
    month->SetAlignment(forms::Alignment::Left);
    month->SetCaption("Label7");
    latitudes.month_names.set(0, month);

    // --- The latitude panel, kind by kind (see the top of the file).
    latitudes.note = create<Label>(*latitudes.panel, kLatitudePanel.note);
    latitudes.note->SetFont(arial(12));
    latitudes.note->SetForeColor(kGreen);
    latitudes.note->SetBackStyleTransparent(true);
    latitudes.note->SetAlignment(forms::Alignment::Center);
    latitudes.note->SetWordWrap(true);
    latitudes.note->SetCaption(words.latitude_note);

    auto row = [&](const LatitudeRow& r) -> LatitudesView::Row& {
        return latitudes.rows[std::size_t(r.latitude)];
    };
    for (const LatitudeRow& r : kLatitudeRows)
        row(r).caption =
            add_label(*latitudes.panel, at(r.names.caption, r.caption_at),
                      words.latitude_boxes[std::size_t(r.latitude)], kGreen, arial_black_975());
    for (const LatitudeRow& r : kLatitudeRows)
        row(r).box = add_box(*latitudes.panel, box(r.names.box, r.box), kRed, 1);
    latitudes.frame = add_box(*latitudes.panel, kLatitudePanel.frame, kRed, 2);
    latitudes.frame->SetShape(forms::ShapeKind::RoundedRectangle);
    for (const LatitudeRow& r : kLatitudeRows) {
        const Place& p = r.picture_at;
        Image* image = add_image(*latitudes.panel, at(r.names.picture, p), r.picture);
        if (p.width > 0) {
            image->SetStretch(true);
            image->Move(p.left, p.top, p.width, p.height);
        }
        row(r).picture = image;
    }
    for (const LatitudeRow& r : kLatitudeRows) {
        if (r.backing.width <= 0) continue;
        Shape* backing = add_box(*latitudes.panel, box(r.names.backing, r.backing), kRed, 1);
        backing->SetBackStyleOpaque(true);
        backing->SetBackColor(forms::kWindowColour);
        row(r).backing = backing;
    }

    // --- The strip's other eleven names and angles, a slot further right each.
    for (int slot = 1; slot < kMonthSlots; ++slot) {
        Label& name = latitudes.month_names.Load(slot);
        name.SetLeft(kMonthStrip.month_name.left + slot * kSlotWidth);
        name.SetVisible(true);
        Label& angle = latitudes.slot_angles.Load(slot);
        angle.SetLeft(kMonthStrip.slot_angle.left + slot * kSlotWidth);
        angle.SetVisible(true);
    }

    const WindowEvents events(window);
    return Views{PhaseView(phase, events), MapView(map, events), LatitudesView(latitudes)};
}

void WindowEvents::phase_moved(int value) {
    m_window->on_phase(value);
}
void WindowEvents::map_moved(double column, double row) {
    m_window->on_map_move(column, row);
}
void WindowEvents::map_pressed(double row) {
    m_window->on_map_press(row);
}

} // namespace kestavar
