// The magnification is a whole number, the large map's size over the small
// map's, so a pixel of the small map covers a whole square of the large one.

#include "map/map_readout.h"

#include "map/number_format.h"
#include "platform/gfx/gdi.h"

#include <algorithm>

namespace kestavar {

using gfx::round_to_i32;

Magnified magnify(const MapLayout& layout, float x, float y) {
    const std::int32_t mx = round_to_i32(layout.large_width / layout.small_width);
    const std::int32_t my = round_to_i32(layout.large_height / layout.small_height);
    Magnified m;
    m.left = layout.crosshair_x - double(x) * mx;
    m.top = layout.crosshair_y - double(y) * my;
    m.over_map = x > 0 && x < layout.small_width && y > 0 && y < layout.small_height;
    return m;
}

namespace {

// One coordinate: kept when it lies strictly inside 0..size, as the
// magnifier's test counts the map, else the nearest of first..last. A
// coordinate that is no number at all lies nowhere on the map and goes to the first.
float nearest_within(float v, double size, float first, float last) {
    if (v > 0 && v < size) return v;
    if (!(v >= first)) return first;
    return v > last ? last : v;
}

} // namespace

MapPosition nearest_on_map(float x, float y, double map_width, double map_height) {
    // The first and last column and row that the magnifier shows.
    const float right = float(map_width) - 1, bottom = float(map_height) - 1;
    if (!(right >= 1 && bottom >= 1)) return {x, y};
    return {nearest_within(x, map_width, 1, right), nearest_within(y, map_height, 1, bottom)};
}

MapPosition map_position(int latitude, int longitude) {
    return {float(180 + longitude), float(90 - latitude)};
}

Degrees signed_degrees(const MapPoint& point) {
    Degrees d;
    if (point.latitude) {
        const std::int64_t lat = std::clamp<std::int64_t>(point.latitude->degrees, -1000, 1000);
        d.latitude = int(point.latitude->north ? lat : -lat);
    }
    const std::int32_t lon = round_to_i32(point.longitude.degrees);
    d.longitude = point.longitude.west ? -lon : lon;
    return d;
}

std::optional<MapLatitude> map_latitude(float y, double map_height) {
    const std::int32_t divisor = round_to_i32(float(map_height) / 180.0f);
    if (divisor == 0) return std::nullopt;
    // Wide enough for 90 less the furthest row the rounding reaches.
    const std::int64_t row = std::int64_t(round_to_i32(y)) / divisor;
    const std::int32_t middle = round_to_i32(map_height) / 2;
    MapLatitude latitude;
    latitude.north = y < middle;
    latitude.degrees = latitude.north ? 90 - row : row - 90;
    return latitude;
}

MapPoint map_point(float x, float y, double map_width, double map_height) {
    MapPoint point;
    point.latitude = map_latitude(y, map_height);
    const float half_width = float(map_width) / 2.0f;
    point.longitude.west = x < half_width;
    point.longitude.degrees = point.longitude.west ? 180.0f - x : (180.0f - x) * -1.0f;
    return point;
}

std::string latitude_number(const MapLatitude& latitude) {
    return std::to_string(latitude.degrees);
}

std::string longitude_number(const MapLongitude& longitude, const std::string& decimal_separator) {
    return format_single(longitude.degrees, decimal_separator);
}

} // namespace kestavar
