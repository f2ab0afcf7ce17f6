#pragma once
// The colours raised and sunken edges are drawn in (the usual scheme's 3-D
// colours): a picture panel's sunken border and the scroll bar's buttons,
// thumb and trough.

#include "platform/gfx/bitmap.h"

namespace forms::edge {

constexpr gfx::COLORREF kHighlight = gfx::RGB(255, 255, 255);
constexpr gfx::COLORREF kLight = gfx::RGB(227, 227, 227);
constexpr gfx::COLORREF kShadow = gfx::RGB(160, 160, 160);
constexpr gfx::COLORREF kDarkShadow = gfx::RGB(105, 105, 105);

} // namespace forms::edge
