#pragma once
// Everything the window shows, held once: made at start-up from the layout
// tables and the locale, then changed only by the pupil's events. The three
// views (the phase, the map, the latitudes) show it; none of them reads a
// value back from a control.

#include "app/catalogue.h"
#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/disc.h"
#include "phase/phase.h"

#include <array>
#include <optional>
#include <string>

namespace sys {
class Services;
}

namespace kestavar {

// Where things stand, in pixels: what the events and the models count in.
struct WindowLayout {
    Disc disc;                 // the dark disc, as its picture and its phase scale measure it
    int phase_min = 0;         // the slider's range: new Moon to new Moon again
    int phase_max = 0;
    MapLayout map;             // the small and the large map and the crosshair
};

// What the language in force and the locale say, asked once each time the
// language changes.
struct LanguageFacts {
    Words words; // the catalogue's words in force (app/catalogue.h)
    // The decimal separator as the read-outs and the strip's captions show it:
    // the locale's where their fonts can draw it, else the full stop.
    std::string readout_separator = ".";
    std::string strip_separator = ".";
    // January to December in the user's language, as the words of a press say them.
    std::array<std::string, 12> month_names;
    // The strip's captions: each name, or the month's number where the strip's
    // font cannot draw it.
    std::array<std::string, 12> month_captions;

    // The words in force, and what `system` says of the month names and the
    // separator (the chosen language's, where one is chosen).
    static LanguageFacts from(sys::Services& system);
};

// The point under the mouse on the small map, with what it means. What the
// binoculars and the read-outs show is always a point of the map: beyond it,
// the nearest point of its edge.
struct MapSpot {
    double column = 0, row = 0; // the pointer, in pixels of the small map
    bool pointer_on_map = false; // decides the capture
    MapPosition shown;          // the point shown: the pointer's, or the nearest on the map
    Magnified magnified;        // where the large map goes for it
    MapPoint point;             // its latitude and longitude
};

// The last row pressed on the map and what the strip shows for it: once
// pressed, the strip follows the phase at that latitude.
struct PressedLatitude {
    double row = 0;
    std::optional<MapLatitude> latitude; // empty on a map too small to tell one
    MonthTurns months;
};

// How many times each part has changed: a view shows a part again when its
// count differs from the one it last showed, so that every event does the
// work it always did, and only that.
struct Revisions {
    unsigned language = 0;
    unsigned phase = 0;
    unsigned point = 0;
    unsigned press_started = 0; // a press is waiting for the input ahead of it
    unsigned press = 0;
    bool operator==(const Revisions&) const = default;
};

struct WindowState {
    WindowLayout layout;
    LanguageFacts language;
    Phase phase;
    // The month the latitude thumbnails show (1 to 12): the clock's, as it
    // was at the last change of phase, so that a window left open over the
    // turn of a month shows the new one at the next change.
    int month = 1;
    std::optional<MapSpot> spot;
    std::optional<PressedLatitude> pressed;
    Revisions revisions;

    // The state the window opens with: the layout from its tables, the first
    // phase, no point and no press yet.
    static WindowState initial(const WindowLayout& layout, LanguageFacts language, int month);

    // The events. Each changes the state and counts the change. A change of
    // phase turns the pressed latitude's months too.
    void set_language(LanguageFacts facts);
    void set_phase(int value, int month);
    void move_to(double column, double row);
    void start_press();
    void press(double row);
};

} // namespace kestavar
