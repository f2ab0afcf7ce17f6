#pragma once
// The toolkit measures the form and its frames in twips, 15 to the pixel; the
// models count in pixels. Only the layout (app/layout.h) converts: its tables
// are written in each container's own unit.

#include "platform/forms/control.h"

namespace kestavar {

constexpr double to_pixels(double twips) {
    return twips / forms::kTwipsPerPixel;
}
constexpr double to_twips(double pixels) {
    return pixels * forms::kTwipsPerPixel;
}

} // namespace kestavar
