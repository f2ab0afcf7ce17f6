#pragma once
// The binocular panel's shape: the panel less two overlapping rounded lenses,
// through which the magnified map and the navy ground behind it show.

#include "platform/forms/forms.h"

namespace kestavar {

// Cuts the lenses into the window whose handle is given, sized to that window.
// The drawing context is accepted and unused; a handle that names no window
// changes nothing.
void cut_binocular_lenses(forms::HWND window, gfx::HDC dc);

} // namespace kestavar
