#pragma once
// The whole phase image turned, as a reference for the thumbnails: the window
// draws them through ThumbnailTurns (phase/turn.h), which turns only the
// pixels the shrink samples; the tests and the fuzzer turn the whole image
// through a world transform, as the thumbnails' pixels must be taken from it.

#include "phase/disc.h"
#include "platform/gfx/gdi.h"

#include <cmath>
#include <cstdint>

namespace kestavar {

// Turns `image` about the disc's centre onto `turned` (a bitmap of the disc's
// size, filled magenta first), counter-clockwise on screen for positive angles
// in degrees. Cyan pixels of the image are not copied.
inline void turn_phase_image(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                             gfx::Bitmap& turned) {
    turned.fill(kMagenta);
    const double theta = angle * kPi / 180;
    gfx::XFORM xform;
    xform.eM11 = float(std::cos(-theta));
    xform.eM12 = float(std::sin(-theta));
    xform.eM21 = float(-std::sin(-theta));
    xform.eM22 = float(std::cos(-theta));
    xform.eDx = disc.width / 2;
    xform.eDy = disc.height / 2;
    const gfx::HDC src = gfx::create_dc(const_cast<gfx::Bitmap*>(&image)); // only read
    const gfx::HDC dst = gfx::create_dc(&turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    const std::int32_t w = gfx::round_to_i32(disc.width);
    const std::int32_t h = gfx::round_to_i32(disc.height);
    gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
    gfx::release_dc(dst);
    gfx::release_dc(src);
}

} // namespace kestavar
