#pragma once
// What the map tells about the point under the mouse: where the large map
// goes so that the point sits at the crosshair, and the point's latitude and
// longitude as the read-outs write them.
//
// Positions are in pixels. The small map is drawn one pixel to the degree,
// 180° West at its left edge and 90° North at its top, so a point's column is
// its longitude east of 180° West and its row its distance from the North
// pole, both in degrees.

#include <optional>
#include <string>

namespace kestavar {

struct MapLayout {
    double small_width = 0, small_height = 0; // the small map
    double large_width = 0, large_height = 0; // the large map
    double crosshair_x = 0, crosshair_y = 0;  // the crosshair's centre lines in the window
};

// Where the large map's top-left corner goes in the window, and whether the
// point lies on the map.
struct Magnified {
    double left = 0, top = 0;
    bool over_map = false;
};
Magnified magnify(const MapLayout& layout, float x, float y);

// "45° NB", "Equator", "30° SB": whole degrees from the row. NB and SB stand for
// northern and southern latitude (nördliche and südliche Breite). Empty when the
// map is too small to hold a row per degree, and the read-out then stays as it was.
std::optional<std::string> latitude_caption(float y, double map_height);

// "80° W", "140° E", "179,5° W": the column in the locale's decimal notation.
std::string longitude_caption(float x, double map_width, const std::string& decimal_separator);

} // namespace kestavar
