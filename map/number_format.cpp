#include "map/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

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

// A number of whole hundredths below 10^12 in size, as the strip's angles are
// (round_places(v, 2)), written without snprintf: %.15G writes exactly its
// digits, since the double nearest a number of at most 14 significant digits
// rounds back to them at 15, and in fixed notation, its exponent lying
// between -2 and 11. False for any other value. Benchmark:
// bench/instructions.py, "press on the map" 60 k instructions less than
// formatting the twelve angles through snprintf.
bool format_hundredths(double value, const std::string& separator, std::string& out) {
    if (!(std::abs(value) < 1e12)) return false;
    const double hundredths = std::nearbyint(value * 100);
    if (hundredths / 100 != value) return false;
    long long n = (long long)hundredths;
    out.clear();
    if (n < 0) {
        out += '-';
        n = -n;
    }
    out += std::to_string(n / 100);
    const int fraction = int(n % 100);
    if (fraction != 0) {
        out += separator;
        out += char('0' + fraction / 10);
        if (fraction % 10 != 0) out += char('0' + fraction % 10);
    }
    return true;
}

} // namespace

std::string format_single(float value, const std::string& separator) {
    // Seven digits hide the widening: 0.1f is about 0.10000000149 as a double, yet prints as 0.1.
    return format_general(double(value), 7, separator);
}

std::string format_double(double value, const std::string& separator) {
    std::string text;
    if (value != 0.0 && format_hundredths(value, separator, text)) return text;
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
