// The words are made from the numbers the read-outs and captions show, by the
// same functions of the map model, so that what a pupil hears is what a
// classmate reads.

#include "app/description.h"

namespace kestavar {

namespace {

std::string latitude_words(const MapLatitude& latitude) {
    if (latitude.equator()) return "Equator";
    return latitude_number(latitude) + (latitude.north ? "° north" : "° south");
}

std::string longitude_words(const MapLongitude& longitude, const std::string& decimal_separator) {
    return longitude_number(longitude, decimal_separator) + (longitude.west ? "° west" : "° east");
}

} // namespace

std::optional<std::string> describe_phase(const Phase& phase) {
    const std::optional<int> percent = phase.illumination_percent();
    if (!percent) return std::nullopt;
    const char* direction = phase.arrow_waxing() ? "Waxing" : "Waning";
    return std::string(direction) + ", " + std::to_string(*percent) + " % illuminated";
}

std::string describe_point(const MapPoint& point, const std::string& decimal_separator) {
    std::string words;
    if (point.latitude) words = latitude_words(*point.latitude) + ", ";
    return words + longitude_words(point.longitude, decimal_separator);
}

std::string describe_months(const std::optional<MapLatitude>& latitude, const MonthTurns& months,
                            const std::array<std::string, 12>& month_names,
                            const std::string& decimal_separator) {
    std::string words;
    if (latitude) words = latitude_words(*latitude) + ": ";
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const std::string& name = month_names[std::size_t(slot)];
        if (slot > 0) words += ", ";
        words += (name.empty() ? std::to_string(slot + 1) : name) + " " +
                 slot_angle(months[std::size_t(slot)], decimal_separator) + "°";
    }
    return words;
}

} // namespace kestavar
