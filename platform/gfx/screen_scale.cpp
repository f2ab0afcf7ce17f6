/*
 * Picks the whole-number scale for a window and enlarges pixels by such a scale. window_scale
 * takes the setting if it parses, else the density, and passes either through fit_scale, so even a
 * user's choice shrinks to fit. upscale stands apart and takes its scale from the caller; nothing
 * here keeps state.
 */
#include "platform/gfx/screen_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace gfx {

int scale_for_dpi(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) return 1;
    // In the default rounding mode ties go to the even number: 144 dpi (1.5) gives 2, and so does
    // 240 (2.5).
    const double multiple = std::nearbyint(dpi / 96.0);
    return int(std::clamp(multiple, 1.0, double(kMaxScale)));
}

std::optional<int> scale_from_setting(std::string_view value) {
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    long long n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // On overflow n is left unset, so the sign alone picks the end of the range.
    if (error == std::errc::result_out_of_range) {
        return value.front() == '-' ? 1 : kMaxScale;
    }
    // Digits must reach the end: "2x" and "1.5" are no choice.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return int(std::clamp<long long>(n, 1, kMaxScale));
}

int fit_scale(int scale, int width, int height, int usable_width, int usable_height) {
    scale = std::clamp(scale, 1, kMaxScale);
    if (usable_width <= 0 || usable_height <= 0) return scale;
    // 800 x 600 at 3 in 1920 x 1040 drops to 2 (1200 rows), then to 1.
    while (scale > 1 && (std::int64_t(width) * scale > usable_width ||
                         std::int64_t(height) * scale > usable_height))
        --scale;
    return scale;
}

int window_scale(const char* setting, double dpi, int width, int height, int usable_width,
                 int usable_height) {
    std::optional<int> chosen = setting != nullptr ? scale_from_setting(setting) : std::nullopt;
    if (!chosen) chosen = scale_for_dpi(dpi);
    return fit_scale(*chosen, width, height, usable_width, usable_height);
}

void upscale(const std::uint8_t* source, int source_pitch, int width, int height,
             int bytes_per_pixel, std::uint8_t* destination, int destination_pitch, int scale) {
    if (width <= 0 || height <= 0 || scale < 1) return;
    const std::size_t row_bytes = std::size_t(width) * bytes_per_pixel * scale;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source + std::ptrdiff_t(y) * source_pitch;
        std::uint8_t* first = destination + std::ptrdiff_t(y) * scale * destination_pitch;
        std::uint8_t* out = first;
        for (int x = 0; x < width; ++x, in += bytes_per_pixel) {
            for (int k = 0; k < scale; ++k, out += bytes_per_pixel)
                std::memcpy(out, in, bytes_per_pixel);
        }
        // The block's first row is finished, so its other rows are plain copies; bytes beyond
        // row_bytes stay untouched.
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + std::ptrdiff_t(k) * destination_pitch, first, row_bytes);
    }
}

} // namespace gfx
