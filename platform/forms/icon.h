#pragma once
// A window's icon as window systems take it.

#include "platform/forms/control.h"

#include <cstdint>
#include <vector>

namespace forms {

// One size of an icon: width x height pixels, row by row, each 0xAARRGGBB
// (alpha not premultiplied).
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// The picture's pixels with its alpha (opaque where it has none); empty
// when the picture has no pixels.
IconPixels icon_pixels(const Picture& icon);

} // namespace forms
