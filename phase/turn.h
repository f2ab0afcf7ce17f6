#pragma once
// Turning the phase image for the thumbnails, and how far each is turned.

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
// shrink samples are turned, which is most of the cost of a phase update.
void draw_turned_thumbnail(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                           gfx::HDC target, int x, int y, int size);

// The turn of the latitude panel's box (0 = North pole .. 6 = South pole) in a
// month (1..12): the latitude's base angle and a seasonal term of up to 23.5°,
// with the sign the real sky gives it.
std::int16_t latitude_box_turn(int box, bool waning, int month);

} // namespace kestavar
