#pragma once
// The window in words, for a pupil who cannot see it: what the phase read-out
// and its arrow, the map's read-outs and the month strip's captions show, in
// the words in force (app/catalogue.h) with the month names in the user's language. Every screen
// reader's interface takes its words from here (the page's ARIA today), so the
// window is described once, from the same values that draw it.

#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/phase.h"

#include <array>
#include <optional>
#include <string>

namespace kestavar {

// "Waxing, 20 % illuminated": the arrow's direction and the read-out's per
// cent. Nothing while the disc is unmeasured, as the read-out then says nothing new.
std::optional<std::string> describe_phase(const Phase& phase);

// "45° north, 80° west", "Equator, 0° east": the map read-outs' numbers, with
// their hemispheres in words.
std::string describe_point(const MapPoint& point, const std::string& decimal_separator);

// "45° north: January 78.25°, February 69.65°, ... December 90°": the latitude
// of the row pressed, then each month with the angle its caption shows.
// `month_names` holds January to December.
std::string describe_months(const std::optional<MapLatitude>& latitude, const MonthTurns& months,
                            const std::array<std::string, 12>& month_names,
                            const std::string& decimal_separator);

} // namespace kestavar
