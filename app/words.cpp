// The window for a pupil without a mouse or a screen: the map answers to the
// keyboard too, and the window in words (app/description.h) goes to the
// toolkit for screen readers, each control's words following what it shows
// and each change the pupil makes announced.

#include "app/moon_window.h"

#include "app/description.h"
#include "app/month_caption.h"
#include "platform/forms/accessible.h"
#include "platform/system/services.h"

namespace kestavar {

void MoonWindow::open_to_the_keyboard() {
    // The keyboard's point keeps to where the read-outs count the map: its
    // own left column and top row lie off it.
    forms::SetKeyboardPointer(small_map->hWnd(),
                              {1, 1, small_map->client_width_px(), small_map->client_height_px()});
    forms::SetAccessibleName(phase_slider->hWnd(), "Phase");
    forms::SetAccessibleName(small_map->hWnd(), "World map");
    // The keyboard's point starts in the middle of the map.
    const int width = small_map->client_width_px(), height = small_map->client_height_px();
    const std::string separator = decimal_separator(sys::services(), longitude_readout->GetFont());
    forms::SetAccessibleText(small_map->hWnd(), describe_point(float(width / 2), float(height / 2),
                                                               width, height, separator));
}

void MoonWindow::tell_phase(bool announce) {
    const auto words = describe_phase(phase_slider->Value(), m_disc);
    if (!words) return;
    forms::SetAccessibleText(phase_slider->hWnd(), *words);
    if (announce) forms::Announce(*words, forms::Announcement::WhenSettled);
}

void MoonWindow::tell_point(float x, float y, bool over_map, const std::string& separator) {
    // Off the map the read-outs keep the first place outside, which says
    // nothing a pupil can use: the map's words stay those of its last point.
    if (!over_map) return;
    const std::string words = describe_point(x, y, small_map->client_width_px(),
                                             small_map->client_height_px(), separator);
    forms::SetAccessibleText(small_map->hWnd(), words);
    forms::Announce(words, forms::Announcement::WhenSettled);
}

void MoonWindow::tell_months(float y, const std::string& separator) {
    forms::Announce(describe_months(y, small_map->client_height_px(), waning(), m_month_words,
                                    separator),
                    forms::Announcement::Now);
}

} // namespace kestavar
