#pragma once
// The toolkit measures the form and its frames in twips, 15 to the pixel, and
// so do the mouse events of a panel on them; the models count in pixels. The
// window converts where it hands a value over.

#include "platform/forms/control.h"

namespace kestavar {

constexpr double to_pixels(double twips) {
    return twips / forms::kTwipsPerPixel;
}
constexpr double to_twips(double pixels) {
    return pixels * forms::kTwipsPerPixel;
}

} // namespace kestavar
