// The phase on screen: start-up, the slider, the shadow disc's shape, the
// read-out and arrow, and the seven latitude thumbnails.

#include "app/moon_window.h"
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

void MoonWindow::start() {
    m_disc.width = float(to_pixels(shadow_disc->Width()));
    m_disc.height = float(to_pixels(shadow_disc->Height()));
    m_disc.scale = shadow_disc->ScaleWidth();

    // The first phase is shown while the slider still has its default range.
    on_phase_change();
    phase_slider->SetMax(round_to_i16(m_disc.scale * 2));

    sys::Services& system = sys::services();
    for (int month = 1; month <= 12; ++month)
        m_month_words[std::size_t(month - 1)] = system.month_name(month);
    month_names(0).SetCaption(month_caption(system, 1, month_names(0).GetFont()));
    for (int slot = 1; slot < kMonthSlots; ++slot) {
        Label& name = month_names.Load(slot);
        name.SetLeft(month_names(slot - 1).Left() + kSlotWidth);
        name.SetVisible(true);
        name.SetCaption(month_caption(system, slot + 1, name.GetFont()));

        Label& angle = slot_angles.Load(slot);
        angle.SetLeft(slot_angles(slot - 1).Left() + kSlotWidth);
        angle.SetVisible(true);
    }

    cut_binocular_lenses(binoculars->hWnd());
    open_to_the_keyboard();
    m_started = true;
}

bool MoonWindow::waning() const {
    return phase_slider->Value() > phase_slider->Max() / 2.0;
}

void MoonWindow::on_phase_change() {
    show_phase(phase_slider->Value());
    draw_latitude_panel();
    tell_phase(m_started);
}

void MoonWindow::show_phase(std::int32_t v) {
    const bool waxing_phase = waxing(phase_class(v, m_disc));
    waxing_arrow->SetVisible(waxing_phase);
    waning_arrow->SetVisible(!waxing_phase);

    forms::SetWindowRgn(shadow_disc->hWnd(), create_region(unlit_region(v, m_disc)), TRUE);

    // Before the disc is measured the read-out stays as it was.
    if (const auto percent = illumination_percent(v, m_disc))
        illumination_readout->SetCaption("Illumination " + std::to_string(*percent) + " %");

    m_phase_image.show(v, m_disc);
}

void MoonWindow::draw_latitude_panel() {
    latitude_panel->Cls();
    const int month = sys::services().current_month();
    for (int i = 0; i < kLatitudeCount; ++i) {
        const Latitude l = Latitude(i);
        const Shape& box = *latitude(l).box;
        // Shrunk into the box's top-left corner; magenta is the ground around the disc.
        draw_turned_thumbnail(m_phase_image.image(), latitude_turn(l, month, waning()), m_disc,
                              latitude_panel->hDC(), round_to_i32(box.Left()),
                              round_to_i32(box.Top()), 40);
    }
    latitude_panel->Refresh();
}

} // namespace kestavar
