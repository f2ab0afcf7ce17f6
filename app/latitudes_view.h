#pragma once
// The latitudes and the strip: the seven boxes of the latitude panel, each
// with the phase turned as it looks there this month, and the twelve-month
// strip that a press on the map fills for the latitude pressed. Both are
// drawn from the phase image, which this view keeps.

#include "app/control_array.h"
#include "app/window_state.h"
#include "phase/phase_image.h"
#include "phase/tilt.h"
#include "phase/turn.h"
#include "platform/forms/forms.h"

#include <array>
#include <optional>
#include <string>

namespace kestavar {

class WindowTesting;

class LatitudesView {
  public:
    // The latitude panel: a note, a frame, and for each latitude a box whose
    // top-left corner takes the thumbnail, a caption and a picture, two of the
    // pictures on a backing. The strip: an angle and a month name under each slot.
    struct Row {
        forms::Shape* box = nullptr;
        forms::Label* caption = nullptr;
        forms::Image* picture = nullptr;
        forms::Shape* backing = nullptr; // none for most
    };
    struct Controls {
        forms::PictureBox* panel = nullptr;
        std::array<Row, kLatitudeCount> rows;
        forms::Label* note = nullptr;
        forms::Shape* frame = nullptr;
        forms::PictureBox* strip = nullptr;
        ControlArray<forms::Label> slot_angles;
        ControlArray<forms::Label> month_names;
        const Row& row(Latitude l) const { return rows[std::size_t(l)]; }
    };

    explicit LatitudesView(const Controls& controls);

    void show(const WindowState& state) {
        // Most events change one part: the other views have nothing to do.
        const Revisions& now = state.revisions;
        if (now.phase != m_shown.phase || now.press != m_shown.press ||
            now.press_started != m_shown.press_started || now.language != m_shown.language)
            show_changes(state);
    }

  private:
    // Only the testing view reads them; nothing else reaches this view's controls.
    friend class WindowTesting;
    const Controls& controls() const { return m_controls; }
    const PhaseImage& phase_image() const { return m_phase_image; }
    void show_changes(const WindowState& state);
    void draw_panel(const WindowState& state);
    // A press: the strip slot by slot, each slot repainted as it is drawn,
    // and the months said.
    void draw_strip(const WindowState& state);
    // A change of phase once pressed: the strip as a press at the latitude
    // would draw it now, the disc alone, one repaint, no yield and no words.
    void follow_phase_in_strip(const WindowState& state);
    void fill_strip(const WindowState& state, const PressedLatitude& pressed,
                    const gfx::Bitmap& image, bool slot_by_slot);

    Controls m_controls;
    PhaseImage m_phase_image;
    // The latitudes' and the strip's thumbnails, with the turns they drew last kept.
    ThumbnailTurns m_thumbnail_turns;
    WipedPhaseImage m_strip_image; // the phase image with its surround wiped, for the strip
    // What the strip's captions were last written for.
    struct StripCaptions {
        double row;
        bool waning;
        std::string language, separator;
        bool operator==(const StripCaptions&) const = default;
    };
    std::optional<StripCaptions> m_strip_captions;
    Revisions m_shown;
};

} // namespace kestavar
