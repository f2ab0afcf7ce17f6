#pragma once
// What the map tells about the point under the mouse: where the large map
// goes so that the point sits at the crosshair, and the point's latitude and
// longitude as the read-outs write them.
//
// Positions are in pixels. The small map is drawn one pixel to the degree,
// 180° West at its left edge and 90° North at its top, so a point's column is
// its longitude east of 180° West and its row its distance from the North
// pole, both in degrees.

#include <cstdint>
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

// The point of the small map that the read-outs and the binoculars show for a
// pointer at (x, y), in the small map's pixels. On the map (where magnify
// says over_map) it is the pointer's own place. Beyond it, as a fast mouse or
// finger leaves the map still holding it, it is the nearest point of the
// map's edge: each coordinate that lies off the map goes to the nearest
// column or row the magnifier shows (1 to width - 1, 1 to height - 1, the
// same points the keyboard's point reaches), the other stays as it is. The
// read-outs then never name a place beyond 90° or 180° and the binoculars
// are never empty. A map too small to hold such a point gives the pointer's
// place unchanged.
struct MapPosition {
    float x = 0, y = 0;
};
MapPosition nearest_on_map(float x, float y, double map_width, double map_height);

// A place in whole degrees, north and east positive, and where it lies on the
// small map, one pixel to the degree: column 180 + longitude, row 90 - latitude.
MapPosition map_position(int latitude, int longitude);

// A point of the small map in degrees, as the read-outs and the words tell
// it: made once from the point's position, then written in words by the window: the read-outs'
// captions and the words for screen readers (app/catalogue.h, app/description.h).
struct MapLatitude {
    std::int64_t degrees = 0; // whole degrees from the Equator, on the point's side
    bool north = true;        // the row lies above the map's middle
    bool equator() const { return degrees == 0; }
};
struct MapLongitude {
    float degrees = 0; // from 0 at the map's middle column, on the point's side
    bool west = true;  // the column lies left of the map's middle
};
struct MapPoint {
    // Empty when the map is too small to hold a row per degree; the latitude
    // read-out then stays as it was.
    std::optional<MapLatitude> latitude;
    MapLongitude longitude;
};

std::optional<MapLatitude> map_latitude(float y, double map_height);
MapPoint map_point(float x, float y, double map_width, double map_height);

// The whole degrees, north and east positive, that a point of the map reads:
// its latitude and its longitude rounded to the nearest whole degree.
struct Degrees {
    int latitude = 0, longitude = 0;
};
Degrees signed_degrees(const MapPoint& point);

// The numbers as the read-outs write them: whole degrees of latitude, and the
// longitude in the locale's decimal notation.
std::string latitude_number(const MapLatitude& latitude);
std::string longitude_number(const MapLongitude& longitude, const std::string& decimal_separator);

} // namespace kestavar
