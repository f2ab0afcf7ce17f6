/*
 * Writes numbers as caption text through one shared formatter; rounding to decimal places is a
 * separate step, taken before formatting.
 */
#include "map/number_format.h"

#include <cmath>
#include <cstdio>

namespace kestavar {
namespace {

std::string format_general(double value, int digits, const std::string& separator) {
    if (value == 0.0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "1E+309" : "-1E+309";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text(buffer);
    // %G may keep an exponent with leading zeros ("1E+07"); the caption wants "1E+7".
    auto e = text.find('E');
    if (e != std::string::npos) {
        // Skips the E and the sign %G always writes after it; the loop keeps the last digit.
        std::size_t digits_start = e + 2;
        while (digits_start + 1 < text.size() && text[digits_start] == '0')
            text.erase(digits_start, 1);
    }
    // Relies on the C locale's numeric setting writing a point.
    auto dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

} // namespace

std::string format_single(float value, const std::string& separator) {
    // Seven digits hide the widening: 0.1f is about 0.10000000149 as a double, yet prints as 0.1.
    return format_general(double(value), 7, separator);
}

std::string format_double(double value, const std::string& separator) {
    return format_general(value, 15, separator);
}

double round_places(double value, int places) {
    double scale = std::pow(10.0, places);
    double scaled = value * scale;
    // If scaling overflows, dividing back would give infinity, so the value stays unrounded.
    if (!std::isfinite(scaled)) return value;
    return std::nearbyint(scaled) / scale;
}

} // namespace kestavar
