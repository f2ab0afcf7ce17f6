// The turn goes through a world transform on the target, so the copy samples
// the nearest source pixel for every target pixel and never mixes colours:
// the key colours of the chain survive it.

#include "phase/turn.h"

#include "platform/gfx/gdi.h"

#include <cmath>

namespace kestavar {

using gfx::round_to_i32;

namespace {

// About the disc's centre, counter-clockwise on screen for positive angles.
gfx::XFORM turn_about_centre(std::int32_t angle, const Disc& disc) {
    const double theta = angle * kPi / 180;
    gfx::XFORM xform;
    xform.eM11 = float(std::cos(-theta));
    xform.eM12 = float(std::sin(-theta));
    xform.eM21 = float(-std::sin(-theta));
    xform.eM22 = float(std::cos(-theta));
    xform.eDx = disc.width / 30;
    xform.eDy = disc.height / 30;
    return xform;
}

// The source is only read; a context needs a bitmap it may point at.
gfx::HDC reading_dc(const gfx::Bitmap& image) {
    return gfx::create_dc(const_cast<gfx::Bitmap*>(&image));
}

} // namespace

void turn_phase_image(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                      gfx::Bitmap& turned) {
    turned.fill(kMagenta);
    const gfx::XFORM xform = turn_about_centre(angle, disc);
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    const std::int32_t w = round_to_i32(disc.width / 15);
    const std::int32_t h = round_to_i32(disc.height / 15);
    gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
    gfx::release_dc(dst);
    gfx::release_dc(src);
}

void draw_turned_thumbnail(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                           gfx::HDC target, int x, int y, int size) {
    const std::int32_t w = round_to_i32(disc.width / 15);
    const std::int32_t h = round_to_i32(disc.height / 15);
    if (w <= 0 || h <= 0 || size <= 0) return;
    // One row of the turned image at a time: moving the transform up by r
    // pixels brings row r of the whole turn into row 0, computed by the very
    // same arithmetic, since every offset involved is a whole number.
    static thread_local gfx::Bitmap row;
    row = gfx::Bitmap(w, 1);
    gfx::XFORM xform = turn_about_centre(angle, disc);
    const float centre_y = xform.eDy;
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&row);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    for (int i = 0; i < size; ++i) {
        // The row the shrink samples for row i: the one under the centre of its step.
        const int r = int((2LL * i + 1) * h / (2LL * size));
        row.fill(kMagenta);
        xform.eDy = centre_y - float(r);
        gfx::SetWorldTransform(dst, &xform);
        gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
        gfx::TransparentBlt(target, x, y + i, size, 1, dst, 0, 0, w, 1, kMagenta);
    }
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
