// The words are made from the numbers the read-outs and captions show, by the
// same functions of the map model, so that what a pupil hears is what a
// classmate reads.

#include "app/description.h"

#include "app/catalogue.h"

namespace kestavar {

namespace {

// Adds the sign directly instead of through degrees(), so spoken text carries no direction marks
// in right-to-left languages.
std::string latitude_words(const Words& w, const MapLatitude& latitude) {
    if (latitude.equator()) return w.said_equator;
    return fill(latitude.north ? w.said_north : w.said_south, {latitude_number(latitude) + "°"});
}

std::string longitude_words(const Words& w, const MapLongitude& longitude,
                            const std::string& decimal_separator) {
    return fill(longitude.west ? w.said_west : w.said_east,
                {longitude_number(longitude, decimal_separator) + "°"});
}

} // namespace

// Uses the same percent_text as the caption, so the spoken and the shown per cent are written
// alike.
std::optional<std::string> describe_phase(const Phase& phase) {
    const std::optional<int> percent = phase.illumination_percent();
    if (!percent) return std::nullopt;
    const Words& w = words();
    return fill(phase.arrow_waxing() ? w.waxing : w.waning, {percent_text(w, *percent)});
}

std::string describe_point(const MapPoint& point, const std::string& decimal_separator) {
    const Words& w = words();
    const std::string longitude = longitude_words(w, point.longitude, decimal_separator);
    // Without a latitude the longitude is said alone, as said_point needs both.
    if (!point.latitude) return longitude;
    return fill(w.said_point, {latitude_words(w, *point.latitude), longitude});
}

// Both arrays are indexed by slot, so slot 0 must be January in each.
std::string describe_months(const std::optional<MapLatitude>& latitude, const MonthTurns& months,
                            const std::array<std::string, 12>& month_names,
                            const std::string& decimal_separator) {
    const Words& w = words();
    std::string list;
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const std::string& name = month_names[std::size_t(slot)];
        if (slot > 0) list += w.list_separator;
        // A month without a name is said by its number, slot 0 as "1", so no angle loses its
        // month.
        list += (name.empty() ? std::to_string(slot + 1) : name) + " " +
                slot_angle(months[std::size_t(slot)], decimal_separator) + "°";
    }
    // The list goes in as one value, so said_months takes two: "45° north: January 78.25°, ...".
    if (!latitude) return list;
    return fill(w.said_months, {latitude_words(w, *latitude), list});
}

} // namespace kestavar
