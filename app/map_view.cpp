// The map on screen: the magnifier and read-outs that follow the point, the
// small map's words, and the binocular panel's shape.

#include "app/map_view.h"

#include "app/catalogue.h"
#include "app/description.h"
#include "app/layout.h"
#include "map/binoculars.h"
#include "platform/forms/accessible.h"

namespace kestavar {

using namespace gfx;

MapView::MapView(const Controls& controls, WindowEvents events)
    : m_controls(controls), m_events(events) {
    // The small map measures in pixels (make_views): its events carry them.
    m_controls.small_map->MouseMove = [this](int, int, double x, double y) {
        m_events.map_moved(float(x), float(y));
    };
    m_controls.small_map->MouseDown = [this](int, int, double, double y) {
        m_events.map_pressed(float(y));
    };
}

void MapView::start(const WindowState& state) {
    const Controls& c = m_controls;
    cut_binocular_lenses(c.binoculars->hWnd());
    const int width = int(state.layout.map.small_width), height = int(state.layout.map.small_height);
    // The keyboard's point keeps to where the read-outs count the map: its
    // own left column and top row lie off it.
    forms::SetKeyboardPointer(c.small_map->hWnd(), {1, 1, width, height});
    tell_middle(state);
}

void MapView::tell_middle(const WindowState& state) {
    // The keyboard's point starts in the middle of the map.
    const int width = int(state.layout.map.small_width), height = int(state.layout.map.small_height);
    const MapPoint middle = map_point(float(width / 2), float(height / 2), width, height);
    forms::SetAccessibleText(m_controls.small_map->hWnd(),
                             describe_point(middle, state.language.readout_separator));
}

void MapView::show_changes(const WindowState& state) {
    const Controls& c = m_controls;
    const Revisions was = m_shown, &now = state.revisions;
    m_shown = now;
    // A new language re-makes every word the view shows or says, and says nothing.
    const bool language = now.language != was.language;
    if (language) {
        const Words& words = state.language.words;
        c.latitude_title->SetCaption(words.latitude_title);
        c.longitude_title->SetCaption(words.longitude_title);
        forms::SetAccessibleLanguage(words.language);
        forms::SetAccessibleName(c.small_map->hWnd(), words.map_name);
        forms::SetAccessibleHelp(c.small_map->hWnd(), words.map_keys);
        // Before the first move the map's words are its middle's (once started).
        if (!state.spot && was.language != 0) tell_middle(state);
    }
    if (!state.spot) return;
    const bool moved = now.point != was.point;
    if (!moved && !language) return;

    const MapSpot& spot = *state.spot;
    const Magnified& magnified = spot.magnified;
    if (moved) {
        // In one step: the map's old and new places are each marked for repainting once.
        c.large_map->Move(layout::on_form(magnified.left), layout::on_form(magnified.top));
        c.large_map->SetVisible(magnified.over_map);
        // Over the map the small map keeps the mouse even when it strays beyond.
        if (spot.pointer_on_map)
            forms::SetCapture(c.small_map->hWnd());
        else
            forms::ReleaseCapture();
    }

    const MapPoint& point = spot.point;
    const Words& words = state.language.words;
    const std::string& separator = state.language.readout_separator;
    if (point.latitude) c.latitude_readout->SetCaption(latitude_caption(words, *point.latitude));
    c.longitude_readout->SetCaption(longitude_caption(words, point.longitude, separator));

    // The read-outs show a place on the map wherever the pointer is, and the
    // words say the same; only a map with no room for a point says nothing.
    // A move is announced once the mouse settles.
    if (!magnified.over_map) return;
    std::string said = describe_point(point, separator);
    if (moved) forms::Announce(said, forms::Announcement::WhenSettled);
    forms::SetAccessibleText(c.small_map->hWnd(), std::move(said));
}

void cut_binocular_lenses(forms::HWND window) {
    const forms::Control* panel = forms::control_of(window);
    if (!panel) return;
    const gfx::Region shape =
        binocular_shape(layout::from_form(panel->Width()), layout::from_form(panel->Height()));
    forms::SetWindowRgn(window, create_region(shape), TRUE);
}

} // namespace kestavar
