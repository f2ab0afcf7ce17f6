#pragma once
// The disc as the window measures it, and the program's two disc pictures.

#include "assets/assets.h"
#include "phase/disc.h"

#include <cmath>

namespace kestavar::testing {

// 140 x 140 pixels, a phase scale of 140.
inline Disc measured_disc() { return Disc{140, 140, 140}; }

inline const gfx::Bitmap& dark_picture() {
    static const gfx::Bitmap b = assets::load(assets::Id::DarkDisc).pixels;
    return b;
}
inline const gfx::Bitmap& bright_picture() {
    static const gfx::Bitmap b = assets::load(assets::Id::BrightDisc).pixels;
    return b;
}

// Distance of a pixel's centre from the disc's centre (70, 70).
inline double from_centre(int x, int y) {
    double dx = x + 0.5 - 70, dy = y + 0.5 - 70;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace kestavar::testing
