// The turn goes through a world transform on the target, so the copy samples
// the nearest source pixel for every target pixel and never mixes colours:
// the key colours of the chain survive it.

#include "phase/turn.h"

#include "platform/gfx/gdi.h"

#include <cmath>

namespace kestavar {

using gfx::round_to_i32;

void turn_phase_image(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                      gfx::Bitmap& turned) {
    turned.fill(kMagenta);
    const double theta = angle * kPi / 180;
    gfx::XFORM xform;
    xform.eM11 = float(std::cos(-theta));
    xform.eM12 = float(std::sin(-theta));
    xform.eM21 = float(-std::sin(-theta));
    xform.eM22 = float(std::cos(-theta));
    xform.eDx = disc.width / 30;
    xform.eDy = disc.height / 30;

    // The source is only read; a context needs a bitmap it may point at.
    const gfx::HDC src = gfx::create_dc(const_cast<gfx::Bitmap*>(&image));
    const gfx::HDC dst = gfx::create_dc(&turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    const std::int32_t w = round_to_i32(disc.width / 15);
    const std::int32_t h = round_to_i32(disc.height / 15);
    gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
    gfx::release_dc(dst);
    gfx::release_dc(src);
}

// The base is the latitude's own; the seasonal term follows the ecliptic's
// angle to the evening and morning horizon, steepest in March and shallowest
// in September for the northern hemisphere, so the evening crescent lies
// furthest on its back in spring.
std::int16_t latitude_box_turn(int box, bool waning, int month) {
    const double s = std::sin(month * kPi / 6);
    const int base = waning ? 30 * box : 360 - 30 * box;
    return gfx::round_to_i16(base - 23.5 * s);
}

} // namespace kestavar
