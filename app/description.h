#pragma once
// The window in words, for a pupil who cannot see it: what the phase read-out
// and its arrow, the map's read-outs and the month strip's captions show, in
// plain English with the month names in the user's language. Every screen
// reader's interface takes its words from here (the page's ARIA today), so the
// window is described once, from the same model that draws it.

#include "phase/disc.h"

#include <array>
#include <optional>
#include <string>

namespace kestavar {

// "Waxing, 20 % illuminated": the arrow's direction and the read-out's per
// cent. Nothing while the disc is unmeasured, as the read-out then says nothing new.
std::optional<std::string> describe_phase(int v, const Disc& disc);

// "45° north, 80° west", "Equator, 0° east": the map read-outs for the point
// (x, y) of the small map (its pixels), with their abbreviations spelt out.
std::string describe_point(float x, float y, double map_width, double map_height,
                           const std::string& decimal_separator);

// "45° north: January 78.25°, February 69.65°, ... December 90°": the latitude
// of the row y pressed (the small map's pixels), then each month with the
// angle its caption shows. `month_names` holds January to December.
std::string describe_months(float y, double map_height, bool waning,
                            const std::array<std::string, 12>& month_names,
                            const std::string& decimal_separator);

} // namespace kestavar
