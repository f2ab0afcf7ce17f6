#pragma once
// The phase and its disc: the slider that picks it, the shadow disc whose
// shape lets the bright disc show through, the read-out above it and the
// arrow below it, and the slider's words for screen readers.

#include "app/window_events.h"
#include "app/window_state.h"
#include "platform/forms/forms.h"

namespace kestavar {

class WindowTesting;

class PhaseView {
  public:
    struct Controls {
        forms::HScrollBar* slider = nullptr;
        forms::PictureBox* shadow_disc = nullptr;
        forms::PictureBox* lit_disc = nullptr;
        forms::Image* waning_arrow = nullptr;
        forms::Label* illumination_readout = nullptr;
        forms::Image* waxing_arrow = nullptr;
        forms::Shape* frame = nullptr;
    };

    // `events` hears each value the pupil moves the slider to.
    PhaseView(const Controls& controls, WindowEvents events);

    void show(const WindowState& state) {
        // Most events change one part: the other views have nothing to do.
        const Revisions& now = state.revisions;
        if (now.phase != m_shown.phase || now.language != m_shown.language) show_changes(state);
    }

  private:
    // Only the testing view reads them; nothing else reaches this view's controls.
    friend class WindowTesting;
    const Controls& controls() const { return m_controls; }
    void show_changes(const WindowState& state);
    Controls m_controls;
    WindowEvents m_events;
    Revisions m_shown;
    bool m_shown_once = false;
    int m_slider_value = 0;   // what the slider holds, as this view set it or heard it
    bool m_setting = false;   // the view itself is moving the slider
};

} // namespace kestavar
