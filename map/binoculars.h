#pragma once
// The binocular panel's shape: the panel less two overlapping rounded lenses,
// through which the magnified map and the navy ground behind it show.

#include "platform/gfx/region.h"

namespace kestavar {

// The shape of a panel of the given size in pixels, as its window region: in
// pixels from the panel's outer corner, with the panel's top row and left
// column left out. The lenses run from 20 px below the panel's top to 10 px
// above its bottom; a lens whose box is too large for a shape is not cut.
gfx::Region binocular_shape(double width, double height);

} // namespace kestavar
