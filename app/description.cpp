// The words follow the captions the window draws, made by the same functions
// of the map model, so that what a pupil hears is what a classmate reads.

#include "app/description.h"

#include "map/map_readout.h"
#include "map/month_strip.h"
#include "phase/phase.h"

#include <string_view>

namespace kestavar {

namespace {

// The read-outs' abbreviations, which a screen reader would spell letter by letter.
std::string spelt_out(std::string caption) {
    static constexpr struct {
        std::string_view abbreviation, word;
    } kWords[] = {{"° NB", "° north"}, {"° SB", "° south"}, {"° W", "° west"}, {"° E", "° east"}};
    for (const auto& w : kWords)
        if (caption.ends_with(w.abbreviation)) {
            caption.replace(caption.size() - w.abbreviation.size(), w.abbreviation.size(), w.word);
            break;
        }
    return caption;
}

} // namespace

std::optional<std::string> describe_phase(int v, const Disc& disc) {
    const std::optional<int> percent = illumination_percent(v, disc);
    if (!percent) return std::nullopt;
    const char* direction = waxing(phase_class(v, disc)) ? "Waxing" : "Waning";
    return std::string(direction) + ", " + std::to_string(*percent) + " % illuminated";
}

std::string describe_point(float x, float y, double map_width, double map_height,
                           const std::string& decimal_separator) {
    std::string words;
    if (const auto latitude = latitude_caption(y, map_height)) words = spelt_out(*latitude) + ", ";
    return words + spelt_out(longitude_caption(x, map_width, decimal_separator));
}

std::string describe_months(float y, double map_height, bool waning,
                            const std::array<std::string, 12>& month_names,
                            const std::string& decimal_separator) {
    std::string words;
    if (const auto latitude = latitude_caption(y, map_height)) words = spelt_out(*latitude) + ": ";
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        // The caption's number, after its word "Degree ".
        const std::string caption =
            slot_caption(strip_slot_turn(y, slot, waning), decimal_separator);
        const std::string angle = caption.substr(caption.find(' ') + 1);
        const std::string& name = month_names[std::size_t(slot)];
        if (slot > 0) words += ", ";
        words += (name.empty() ? std::to_string(slot + 1) : name) + " " + angle + "°";
    }
    return words;
}

} // namespace kestavar
