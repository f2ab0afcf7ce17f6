/*
 * Wraps each embedded font's bytes and their count in a view, so nothing is copied and callers
 * free nothing.
 */
#include "assets/fonts.h"

#include <cstddef>

namespace embedded {
extern const std::uint8_t font_regular[];
// The array's length is unknown here and sizeof cannot give it, hence a separate size.
extern const std::size_t font_regular_size;
extern const std::uint8_t font_black[];
extern const std::size_t font_black_size;
} // namespace embedded

namespace assets {

std::span<const std::uint8_t> font_regular() {
    return {embedded::font_regular, embedded::font_regular_size};
}
std::span<const std::uint8_t> font_black() {
    return {embedded::font_black, embedded::font_black_size};
}

} // namespace assets
