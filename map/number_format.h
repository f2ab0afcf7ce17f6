#pragma once
// Numbers as captions show them: general form, no trailing zeros, the locale's
// decimal separator, and zero (negative zero included) as "0".

#include <string>

namespace kestavar {

// A single-precision value: at most 7 significant digits.
std::string format_single(float value, const std::string& decimal_separator);
// A double-precision value: at most 15 significant digits.
std::string format_double(double value, const std::string& decimal_separator);
// Rounds to `places` decimal places, a value exactly halfway going to the even neighbour.
double round_places(double value, int places);

} // namespace kestavar
