/*
 * Builds the window's state and applies events to it. An event works out its part from the stored
 * layout, then raises that part's count in the revisions, which a view compares with the count it
 * last showed. The pressed row and the phase are tied: a change of either works out the strip's
 * months again.
 */
#include "app/window_state.h"

#include "app/layout.h"
#include "app/month_caption.h"
#include "platform/system/services.h"

namespace kestavar {

// Reads the words in force, so a new language must be chosen before this is called. The separator
// is asked for twice because the read-out and the strip have their own fonts.
LanguageFacts LanguageFacts::from(sys::Services& system) {
    LanguageFacts facts;
    facts.words = kestavar::words();
    const forms::Font strip = layout::strip_font();
    for (int month = 1; month <= 12; ++month) {
        const std::size_t i = std::size_t(month - 1);
        facts.month_names[i] = system.month_name(month);
        facts.month_captions[i] = month_caption(facts.month_names[i], month, strip);
    }
    facts.readout_separator = decimal_separator(system, layout::readout_font());
    facts.strip_separator = decimal_separator(system, strip);
    return facts;
}

WindowState WindowState::initial(const WindowLayout& layout, LanguageFacts language, int month) {
    WindowState state;
    state.month = month;
    state.layout = layout;
    state.language = std::move(language);
    state.phase = Phase(layout::kFirstPhase, layout.disc, layout.phase_max);
    // Everything is new to the views.
    state.revisions.language = 1;
    // A view's own counts start at 0, so 1 makes its first comparison differ; point and press stay
    // at 0 while there is neither.
    state.revisions.phase = 1;
    return state;
}

void WindowState::set_language(LanguageFacts facts) {
    language = std::move(facts);
    ++revisions.language;
}

void WindowState::set_phase(int value, int month_now) {
    phase = Phase(value, layout.disc, layout.phase_max);
    month = month_now;
    // Needs the new phase set above: the months are turned again for the row kept from the press.
    if (pressed) pressed->months = month_turns(pressed->row, phase.thumbnails_waning());
    ++revisions.phase;
}

void WindowState::move_to(double column, double row) {
    MapSpot now;
    now.column = column;
    now.row = row;
    const MapLayout& map = layout.map;
    // Tested at the pointer itself, while the lines below use the nearest map point, so a pointer
    // beyond the edge still has a point to show.
    now.pointer_on_map = magnify(map, float(column), float(row)).over_map;
    now.shown = nearest_on_map(float(column), float(row), map.small_width, map.small_height);
    now.magnified = magnify(map, now.shown.x, now.shown.y);
    now.point = map_point(now.shown.x, now.shown.y, map.small_width, map.small_height);
    spot = now;
    ++revisions.point;
}

void WindowState::start_press() {
    ++revisions.press_started;
}

void WindowState::press(double row) {
    PressedLatitude now;
    now.row = row;
    now.latitude = map_latitude(float(row), layout.map.small_height);
    now.months = month_turns(row, phase.thumbnails_waning());
    pressed = now;
    ++revisions.press;
}

} // namespace kestavar
