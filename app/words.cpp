// The window for a pupil without a mouse or a screen: the map answers to the
// keyboard too, and the window in words (app/description.h) goes to the
// toolkit for screen readers, each control's words following what it shows
// and each change the pupil makes announced.

#include "app/moon_window.h"

#include "app/catalogue.h"
#include "app/description.h"
#include "app/month_caption.h"
#include "platform/forms/accessible.h"
#include "platform/system/services.h"

namespace kestavar {

void MoonWindow::open_to_the_keyboard() {
    const MoonWindowControls& c = m_controls;
    const int width = c.small_map->client_width_px(), height = c.small_map->client_height_px();
    // The keyboard's point keeps to where the read-outs count the map: its
    // own left column and top row lie off it.
    forms::SetKeyboardPointer(c.small_map->hWnd(), {1, 1, width, height});
    const Words& w = words();
    forms::SetAccessibleLanguage(w.language);
    forms::SetAccessibleName(c.phase_slider->hWnd(), w.phase_name);
    forms::SetAccessibleName(c.small_map->hWnd(), w.map_name);
    forms::SetAccessibleHelp(c.small_map->hWnd(), w.map_keys);
    // The keyboard's point starts in the middle of the map.
    const std::string separator =
        decimal_separator(sys::services(), c.longitude_readout->GetFont());
    const MapPoint middle = map_point(float(width / 2), float(height / 2), width, height);
    forms::SetAccessibleText(c.small_map->hWnd(), describe_point(middle, separator));
}

void MoonWindow::tell_phase(bool announce) {
    const auto words = describe_phase(m_phase);
    if (!words) return;
    forms::SetAccessibleText(m_controls.phase_slider->hWnd(), *words);
    if (announce) forms::Announce(*words, forms::Announcement::WhenSettled);
}

void MoonWindow::tell_point(const MapPoint& point, bool over_map, const std::string& separator) {
    // The read-outs show a place on the map wherever the pointer is, and the
    // words say the same; only a map with no room for a point says nothing.
    if (!over_map) return;
    const std::string words = describe_point(point, separator);
    forms::SetAccessibleText(m_controls.small_map->hWnd(), words);
    forms::Announce(words, forms::Announcement::WhenSettled);
}

void MoonWindow::tell_months(const std::optional<MapLatitude>& latitude, const MonthTurns& months,
                             const std::string& separator) {
    forms::Announce(describe_months(latitude, months, m_month_words, separator),
                    forms::Announcement::Now);
}

} // namespace kestavar
