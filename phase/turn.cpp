// The turn goes through a world transform on the target, so the copy samples
// the nearest source pixel for every target pixel and never mixes colours:
// the key colours of the chain survive it.

#include "phase/turn.h"

#include "platform/gfx/gdi.h"

#include <cmath>
#include <vector>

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
    xform.eDx = disc.width / 2;
    xform.eDy = disc.height / 2;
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
    const std::int32_t w = round_to_i32(disc.width);
    const std::int32_t h = round_to_i32(disc.height);
    gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
    gfx::release_dc(dst);
    gfx::release_dc(src);
}

void draw_turned_thumbnail(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                           gfx::HDC target, int x, int y, int size) {
    const std::int32_t w = round_to_i32(disc.width);
    const std::int32_t h = round_to_i32(disc.height);
    if (w <= 0 || h <= 0 || size <= 0) return;
    // The shrink reads, in each of its rows and columns, the pixel under the
    // centre of its step; only those pixels of the turn are worked out. Row r
    // of the turn is row 0 of the turn moved up by r pixels, computed by the
    // very same arithmetic, since every offset involved is a whole number.
    const auto step_centre = [size](std::int32_t length, int i) {
        return int((2LL * i + 1) * length / (2LL * size));
    };
    static thread_local std::vector<int> columns;
    columns.resize(std::size_t(size));
    for (int j = 0; j < size; ++j)
        columns[std::size_t(j)] = step_centre(w, j);

    // The turn's row (a context needs a bitmap to give the row its width; it
    // is never drawn on), and the shrunk picture, put down in one copy. Both
    // are kept from one thumbnail to the next.
    static thread_local gfx::Bitmap row, shrunk;
    if (row.width() != w) row = gfx::Bitmap(w, 1);
    if (shrunk.width() != size) shrunk = gfx::Bitmap(size, size);
    shrunk.fill(kMagenta);
    gfx::XFORM xform = turn_about_centre(angle, disc);
    const float centre_y = xform.eDy;
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&row);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    for (int i = 0; i < size; ++i) {
        xform.eDy = centre_y - float(step_centre(h, i));
        gfx::SetWorldTransform(dst, &xform);
        gfx::transparent_blt_columns(dst, 0, columns, {shrunk.row(i), std::size_t(size)}, w / -2,
                                     h / -2, w, h, src, 0, 0, w, h, kCyan);
    }
    gfx::release_dc(dst);
    gfx::release_dc(src);
    const gfx::HDC from = gfx::create_dc(&shrunk);
    gfx::TransparentBlt(target, x, y, size, size, from, 0, 0, size, size, kMagenta);
    gfx::release_dc(from);
}

} // namespace kestavar
