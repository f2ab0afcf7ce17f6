// The latitudes on screen: the seven thumbnails of the latitude panel, the
// month strip's names, angles and thumbnails, and the words of a press.

#include "app/latitudes_view.h"

#include "app/catalogue.h"
#include "app/description.h"
#include "app/layout.h"
#include "app/pictures.h"
#include "phase/turn.h"
#include "platform/forms/accessible.h"

namespace kestavar {

using namespace gfx;

namespace {

// The latitude panel's thumbnails are shrunk to this size, in pixels, into
// their boxes' top-left corners.
constexpr int kLatitudeThumbnailSize = 40;

} // namespace

LatitudesView::LatitudesView(const Controls& controls)
    : m_controls(controls),
      m_phase_image(picture(assets::Id::DarkDisc)->pixels,
                    picture(assets::Id::BrightDisc)->pixels) {}

void LatitudesView::show_changes(const WindowState& state) {
    Controls& c = m_controls;
    const Revisions was = m_shown, &now = state.revisions;
    // Counted as shown first: a refresh on the page may let input run.
    m_shown = now;
    if (now.language != was.language) {
        const Words& words = state.language.words;
        c.note->SetCaption(words.latitude_note);
        for (int i = 0; i < kLatitudeCount; ++i)
            c.rows[std::size_t(i)].caption->SetCaption(words.latitude_boxes[std::size_t(i)]);
        for (int slot = 0; slot < kMonthSlots; ++slot)
            c.month_names(slot).SetCaption(state.language.month_captions[std::size_t(slot)]);
        // The angles under a filled strip, in the new words and notation.
        if (state.pressed && now.phase == was.phase && now.press == was.press)
            for (int slot = 0; slot < kMonthSlots; ++slot)
                c.slot_angles(slot).SetCaption(slot_caption(
                    words, state.pressed->months[std::size_t(slot)], state.language.strip_separator));
    }
    if (now.phase != was.phase) {
        m_phase_image.show(state.phase, state.layout.disc);
        draw_panel(state);
        // Until the first press the strip stays as it starts.
        if (state.pressed) follow_phase_in_strip(state);
    }
    if (now.press_started != was.press_started) {
        // Only the disc is turned and copied into the strip: the press paints
        // the image's surround cyan first. A phase change while the press
        // waits builds the image anew, surround and all.
        m_phase_image.wipe_around_disc(state.layout.disc);
    }
    if (now.press != was.press && state.pressed) {
        draw_strip(state);
    }
}

void LatitudesView::draw_panel(const WindowState& state) {
    const Controls& c = m_controls;
    c.panel->Cls();
    for (int i = 0; i < kLatitudeCount; ++i) {
        const Latitude l = Latitude(i);
        const layout::Place& box = layout::kLatitudeRows[i].box;
        // Shrunk into the box's top-left corner; magenta is the ground around the disc.
        m_thumbnail_turns.draw(m_phase_image.image(),
                               latitude_turn(l, state.month, state.phase.thumbnails_waning()),
                               state.layout.disc, c.panel->hDC(), round_to_i32(box.left),
                               round_to_i32(box.top), kLatitudeThumbnailSize);
    }
    c.panel->Refresh();
}

void LatitudesView::draw_strip(const WindowState& state) {
    // A copy: each slot's refresh may let the page run input, a press among
    // it, and this press draws its own months to the end.
    const PressedLatitude pressed = *state.pressed;
    fill_strip(state, pressed, m_phase_image.image(), true);
    forms::Announce(describe_months(pressed.latitude, pressed.months, state.language.month_names,
                                    state.language.strip_separator),
                    forms::Announcement::Now);
}

void LatitudesView::follow_phase_in_strip(const WindowState& state) {
    // The press's cyan surround lies on a copy, so the phase image keeps none.
    fill_strip(state, *state.pressed, m_strip_image.of(m_phase_image.image(), state.layout.disc),
               false);
}

void LatitudesView::fill_strip(const WindowState& state, const PressedLatitude& pressed,
                               const gfx::Bitmap& image, bool slot_by_slot) {
    Controls& c = m_controls;
    const std::string& separator = state.language.strip_separator;
    // Each slot shows its month's disc alone: cleared to the strip's ground
    // first, so that no rim of an earlier turn stays around it and the strip
    // depends on its latitude and phase only, as a link carries them. Drawn
    // slot by slot, each is cleared as it is drawn: the slots to its right
    // stay as they were until their turn.
    const gfx::HDC strip = c.strip->hDC();
    const gfx::COLORREF ground = c.strip->BackColor();
    gfx::SetDCPen(strip, ground, 1);
    gfx::SetDCBrush(strip, ground, true);
    if (!slot_by_slot) gfx::Rectangle(strip, 0, 0, kSlotWidth * kMonthSlots, kSlotWidth);
    // The captions depend on the row, the waxing or waning and the words: a
    // phase change within the same half of the month keeps them. Benchmark:
    // bench/instructions.py, "phase update, the strip filled", 1.21 M
    // instructions writing them each time against 1.16 M.
    StripCaptions captions{pressed.row, state.phase.thumbnails_waning(),
                           state.language.words.language, separator};
    const bool same_captions = m_strip_captions == captions;
    m_strip_captions = std::move(captions);
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const SlotTurn& turn = pressed.months[std::size_t(slot)];
        if (slot_by_slot)
            gfx::Rectangle(strip, kSlotWidth * slot, 0, kSlotWidth * (slot + 1), kSlotWidth);
        if (!same_captions)
            c.slot_angles(slot).SetCaption(slot_caption(state.language.words, turn, separator));
        m_thumbnail_turns.draw(image, turn.turn, state.layout.disc, strip, kSlotWidth * slot, 0,
                               kSlotWidth);
        if (slot_by_slot) c.strip->Refresh();
    }
    if (!slot_by_slot) c.strip->Refresh();
}

} // namespace kestavar
