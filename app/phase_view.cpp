// The phase on screen: the slider's range and value, the shadow disc's shape,
// the read-out and the arrow, and the slider's words.

#include "app/phase_view.h"

#include "app/catalogue.h"
#include "app/description.h"
#include "platform/forms/accessible.h"

#include <string>

namespace kestavar {

PhaseView::PhaseView(const Controls& controls, WindowEvents events)
    : m_controls(controls), m_events(events) {
    // The slider tells each value it moves to, however it moved: an arrow, the
    // track, the thumb or a key. A move the view makes itself, to show a phase
    // the state got elsewhere, is no event.
    auto heard = [this] {
        if (m_setting) return;
        m_slider_value = m_controls.slider->Value();
        m_events.phase_moved(m_slider_value);
    };
    m_controls.slider->Change = heard;
    m_controls.slider->Scroll = heard;
}

void PhaseView::show_changes(const WindowState& state) {
    const Controls& c = m_controls;
    const Revisions was = m_shown, &now = state.revisions;
    m_shown = now;
    const bool first = !m_shown_once;
    if (first) {
        m_setting = true;
        c.slider->SetMin(state.layout.phase_min);
        c.slider->SetMax(state.layout.phase_max);
        m_setting = false;
        m_shown_once = true;
    }
    // A new language re-makes the read-out and the words, and says nothing.
    const bool language = now.language != was.language || first;
    if (language) forms::SetAccessibleName(c.slider->hWnd(), state.language.words.phase_name);
    const bool moved = now.phase != was.phase || first;
    if (!moved && !language) return;

    const Phase& phase = state.phase;
    if (moved) {
        if (phase.value() != m_slider_value || first) {
            m_setting = true;
            c.slider->SetValue(phase.value());
            m_setting = false;
            m_slider_value = phase.value();
        }

        c.waxing_arrow->SetVisible(phase.arrow_waxing());
        c.waning_arrow->SetVisible(!phase.arrow_waxing());

        forms::SetWindowRgn(c.shadow_disc->hWnd(), create_region(phase.unlit()), gfx::TRUE);
    }

    // Before the disc is measured the read-out stays as it was.
    if (const auto percent = phase.illumination_percent())
        c.illumination_readout->SetCaption(illumination_caption(state.language.words, *percent));

    // The words follow the read-out; a change the pupil makes is announced
    // once the slider settles, the phase the window opens on is not.
    if (auto words = describe_phase(phase)) {
        if (moved && !first) forms::Announce(*words, forms::Announcement::WhenSettled);
        forms::SetAccessibleText(c.slider->hWnd(), std::move(*words));
    }
}

} // namespace kestavar
