#pragma once
// The tables behind HRGN and HDC, shared by the files that implement the calls.

#include "platform/gfx/damage.h"
#include "platform/gfx/gdi.h"

#include <cstdint>

namespace gfx::detail {

// Handles come from one counter for regions and contexts alike, so a value
// names at most one object and is never handed out twice.
std::uint32_t next_handle();

struct DeviceContext {
    Bitmap* target = nullptr;
    COLORREF pen = RGB(0, 0, 0);
    int pen_width = 1;
    COLORREF brush = RGB(255, 255, 255);
    bool brush_solid = true;
    int mode = GM_COMPATIBLE;
    XFORM xform{1, 0, 0, 1, 0, 0};
    // The device pixels drawn on since take_drawn_area: boxes that hold every
    // pixel written, and perhaps a few more.
    Damage drawn;

    // The transform drawing goes through: identity unless in advanced mode.
    XFORM effective_xform() const { return mode == GM_ADVANCED ? xform : XFORM{1, 0, 0, 1, 0, 0}; }
};

DeviceContext* context_of(HDC dc); // nullptr when the handle names nothing

// Device position = (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy); `inverse` takes a
// device position back to logical coordinates.
struct InverseMap {
    double a, b, c, d; // logical x = a*(px - ex) + b*(py - ey), y = c*(...) + d*(...)
    double ex, ey;
};
bool invert(const XFORM& xf, InverseMap& out); // false when not finite or not invertible

// Integer translation only (the everyday case): lets drawing skip resampling.
bool is_integer_translation(const XFORM& xf, int& tx, int& ty);

// Paints the region's pixels, given in logical coordinates, through the
// transform. Pixels are taken where a device pixel's centre maps back into one.
// Adds to the context's drawn box the device pixels that drawing the logical
// rectangle [left, right) x [top, bottom) through `xf` may write: exactly that
// rectangle moved, for a whole-pixel translation; otherwise the box of its
// transformed corners with a pixel more on every side.
void note_drawn(DeviceContext& c, const XFORM& xf, const IntRect& logical);

bool paint_region(Bitmap& target, const Region& region, const XFORM& xf, COLORREF colour);

} // namespace gfx::detail
