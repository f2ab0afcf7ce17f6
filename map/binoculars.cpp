// Two lenses of 510 px side by side, overlapping by 70 px, so that together
// they form one opening 950 px wide centred on x 485, where the crosshair stands.

#include "map/binoculars.h"

#include "platform/gfx/gdi.h"

#include <cmath>

namespace kestavar {

gfx::Region binocular_shape(double width, double height) {
    // Everything of the panel from its second row and column on; the plate's
    // far corner lies on or past the panel's.
    gfx::Region plate = gfx::Region::rect(1, 1, gfx::round_to_i32(std::ceil(width)),
                                          gfx::round_to_i32(std::ceil(height)));
    const int top = 20, bottom = gfx::round_to_i32(height - 10);
    const int corner = 200; // the ellipse at each corner, larger than a lens: round ends
    for (const int left : {10, 450}) {
        const int right = left + 510;
        if (!gfx::Region::fits_shape_box(left, top, right, bottom)) continue;
        plate = plate.subtracted(gfx::Region::round_rect(left, top, right, bottom, corner, corner));
    }
    return plate;
}

} // namespace kestavar
