// The magnification is a whole number, the large map's size over the small
// map's, so a pixel of the small map covers a whole square of the large one.

#include "map/map_readout.h"

#include "map/number_format.h"
#include "platform/gfx/gdi.h"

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

std::optional<std::string> latitude_caption(float y, double map_height) {
    const std::int32_t divisor = round_to_i32(float(map_height) / 180.0f);
    if (divisor == 0) return std::nullopt;
    // Wide enough for 90 less the furthest row the rounding reaches.
    const std::int64_t row = std::int64_t(round_to_i32(y)) / divisor;
    const std::int32_t middle = round_to_i32(map_height) / 2;
    std::string caption = y < middle ? std::to_string(90 - row) + "° NB"
                                     : std::to_string(row - 90) + "° SB";
    // The middle row reads "0° NB" or "0° SB"; it is the Equator.
    if (caption[0] == '0') return "Equator";
    return caption;
}

std::string longitude_caption(float x, double map_width, const std::string& decimal_separator) {
    const float half_width = float(map_width) / 2.0f;
    if (x < half_width) return format_single(180.0f - x, decimal_separator) + "° W";
    return format_single((180.0f - x) * -1.0f, decimal_separator) + "° E";
}

} // namespace kestavar
