// The phase on screen: start-up, the slider, the shadow disc's shape, the
// read-out and arrow, and the seven latitude thumbnails.

#include "app/moon_window.h"
#include "app/catalogue.h"
#include "app/month_caption.h"
#include "app/twips.h"

#include "map/month_strip.h"
#include "phase/phase.h"
#include "phase/tilt.h"
#include "phase/turn.h"
#include "platform/system/services.h"

#include <string>

namespace kestavar {

using namespace gfx;

namespace {

// The latitude panel's thumbnails are shrunk to this size, in pixels, into
// their boxes' top-left corners.
constexpr int kLatitudeThumbnailSize = 40;

} // namespace

void MoonWindow::start() {
    MoonWindowControls& c = m_controls;
    m_disc.width = float(to_pixels(c.shadow_disc->Width()));
    m_disc.height = float(to_pixels(c.shadow_disc->Height()));
    m_disc.scale = c.shadow_disc->ScaleWidth();

    // The first phase is shown while the slider still has its default range.
    on_phase_change();
    c.phase_slider->SetMax(round_to_i16(m_disc.scale * 2));
    // The thumbnails' turn counts from the middle of the range the slider has now.
    m_phase = Phase(c.phase_slider->Value(), m_disc, c.phase_slider->Max());

    // The names are read once: the captions and the words of a press say the same months.
    sys::Services& system = sys::services();
    for (int month = 1; month <= 12; ++month)
        m_month_words[std::size_t(month - 1)] = system.month_name(month);
    c.month_names(0).SetCaption(month_caption(m_month_words[0], 1, c.month_names(0).GetFont()));
    for (int slot = 1; slot < kMonthSlots; ++slot) {
        Label& name = c.month_names.Load(slot);
        name.SetLeft(c.month_names(slot - 1).Left() + kSlotWidth);
        name.SetVisible(true);
        name.SetCaption(month_caption(m_month_words[std::size_t(slot)], slot + 1, name.GetFont()));

        Label& angle = c.slot_angles.Load(slot);
        angle.SetLeft(c.slot_angles(slot - 1).Left() + kSlotWidth);
        angle.SetVisible(true);
    }

    cut_binocular_lenses(c.binoculars->hWnd());
    open_to_the_keyboard();
    m_started = true;
}

void MoonWindow::on_phase_change() {
    show_phase(m_controls.phase_slider->Value());
    draw_latitude_panel();
    follow_phase_in_month_strip();
    tell_phase(m_started);
}

void MoonWindow::show_phase(std::int32_t v) {
    const MoonWindowControls& c = m_controls;
    m_phase = Phase(v, m_disc, c.phase_slider->Max());

    c.waxing_arrow->SetVisible(m_phase.arrow_waxing());
    c.waning_arrow->SetVisible(!m_phase.arrow_waxing());

    forms::SetWindowRgn(c.shadow_disc->hWnd(), create_region(m_phase.unlit()), TRUE);

    // Before the disc is measured the read-out stays as it was.
    if (const auto percent = m_phase.illumination_percent())
        c.illumination_readout->SetCaption(illumination_caption(words(), *percent));

    m_phase_image.show(m_phase, m_disc);
}

void MoonWindow::draw_latitude_panel() {
    const MoonWindowControls& c = m_controls;
    c.latitude_panel->Cls();
    const int month = sys::services().current_month();
    for (int i = 0; i < kLatitudeCount; ++i) {
        const Latitude l = Latitude(i);
        const Shape& box = *c.latitude(l).box;
        // Shrunk into the box's top-left corner; magenta is the ground around the disc.
        m_thumbnail_turns.draw(m_phase_image.image(),
                               latitude_turn(l, month, m_phase.thumbnails_waning()), m_disc,
                               c.latitude_panel->hDC(), round_to_i32(box.Left()),
                               round_to_i32(box.Top()), kLatitudeThumbnailSize);
    }
    c.latitude_panel->Refresh();
}

} // namespace kestavar
