#pragma once
// Turning the phase image for the thumbnails (how far: phase/tilt.h).

#include "phase/disc.h"
#include "platform/gfx/gdi.h"

#include <cstdint>

namespace kestavar {

// Turns `image` about the disc's centre onto `turned` (a bitmap of the disc's
// size, filled magenta first), counter-clockwise on screen for positive angles
// in degrees. Cyan pixels of the image are not copied.
void turn_phase_image(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                      gfx::Bitmap& turned);

// Draws the phase image turned by `angle` and shrunk into the size x size
// square at (x, y) of `target`, magenta left out: the same pixels as turning the
// whole image with turn_phase_image and shrinking it, but only the pixels the
// shrink samples are turned. Where those lie depends on the angle and the sizes
// alone, so it is kept for the turns drawn last: a phase update mostly draws
// the very turns of the update before, on a new picture.
void draw_turned_thumbnail(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                           gfx::HDC target, int x, int y, int size);

} // namespace kestavar
