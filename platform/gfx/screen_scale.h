#pragma once
// The whole window drawn at a whole-number scale, so that on a high-density
// screen it is about as big as on a 96-dpi one: one rule for every backend
// that draws into a native window (the SDL window, the Windows window). Only
// a backend's present and input know of it: the form keeps its own pixel
// size and sees the same events at every scale.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gfx {

constexpr int kMaxScale = 3;

// The scale for a display of `dpi` dots per inch: the nearest whole multiple
// of 96, from 1 to kMaxScale. Unknown or nonsensical densities give 1.
int scale_for_dpi(double dpi);

// The user's own choice (KESTAVAR_SCALE): a whole number, clamped to 1 to
// kMaxScale. Anything else is no choice at all.
std::optional<int> scale_from_setting(std::string_view value);

// The largest scale, at most `scale`, at which a width x height window fits
// into a usable area of usable_width x usable_height (an unknown area,
// zero or less, fits anything). Never below 1.
int fit_scale(int scale, int width, int height, int usable_width, int usable_height);

// The window's scale: the user's setting when it is one (null: none), else
// the display's `dpi`, reduced until a width x height window fits the
// usable area. A window that does not fit even at 1 is shrunk to fit by
// the backend (gfx::client_size), never cut off.
int window_scale(const char* setting, double dpi, int width, int height, int usable_width,
                 int usable_height);

// A window position (physical pixels, possibly outside the window while the
// mouse is captured) as the form's pixel that holds it.
constexpr int to_form_pixel(int physical, int scale) {
    if (scale <= 1) return physical;
    return physical >= 0 ? physical / scale : -((-physical + scale - 1) / scale);
}

// Copies width x height pixels of `bytes_per_pixel` bytes from `source`
// (rows `source_pitch` bytes apart) to `destination`, each pixel as a
// scale x scale block: nearest neighbour, nothing blended.
void upscale(const std::uint8_t* source, int source_pitch, int width, int height,
             int bytes_per_pixel, std::uint8_t* destination, int destination_pitch, int scale);

} // namespace gfx
