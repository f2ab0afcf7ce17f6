// The layout in pixels, as the window's state holds it.

#include "app/layout.h"

#include "app/pictures.h"

#include "platform/gfx/gdi.h"

namespace kestavar {

using namespace layout;

WindowLayout layout::in_pixels() {
    WindowLayout l;
    const gfx::Bitmap& dark = picture(Id::DarkDisc)->pixels;
    // The disc's panel sizes itself to the dark picture, with a user scale of
    // one unit per pixel across the table's width: the phase scale.
    l.disc.width = float(dark.width());
    l.disc.height = float(dark.height());
    l.disc.scale = kUpperArea.shadow_disc.width;
    l.phase_min = 0;
    l.phase_max = gfx::round_to_i16(l.disc.scale * 2);
    const gfx::Bitmap& small = picture(Id::WorldSmall)->pixels;
    const gfx::Bitmap& large = picture(Id::WorldLarge)->pixels;
    l.map = MapLayout{double(small.width()),
                      double(small.height()),
                      double(large.width()),
                      double(large.height()),
                      to_pixels(kForm.crosshair_vertical.left),
                      to_pixels(kForm.crosshair_horizontal.top)};
    return l;
}

} // namespace kestavar
