#pragma once
// The Moon's disc as start-up measures it, and the key colours of the copy
// chain that builds the phase image from it.

#include "platform/gfx/bitmap.h"

namespace kestavar {

constexpr double kPi = 3.14159265358979;

// Where the phase mask and the turned images are cyan or magenta, nothing is copied.
constexpr gfx::COLORREF kCyan = gfx::RGB(0, 255, 255);
constexpr gfx::COLORREF kMagenta = gfx::RGB(255, 0, 255);

// The dark disc as its panel measures it: its size in pixels and the phase
// scale across it. A phase value runs from 0 (new Moon) through `scale` (full
// Moon) to twice `scale` (new Moon again). All zero until start-up has
// measured the disc.
struct Disc {
    float width = 0;  // pixels
    float height = 0; // pixels
    double scale = 0;
    double radius() const { return scale / 2; }
};

} // namespace kestavar
