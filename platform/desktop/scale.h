#pragma once
// The window's whole-number scale: the rule every backend shares, in the
// drawing layer (platform/gfx/screen_scale.h), under the names this backend
// has always used.

#include "platform/gfx/screen_scale.h"

namespace desktop {

using gfx::fit_scale;
using gfx::kMaxScale;
using gfx::scale_for_dpi;
using gfx::scale_from_setting;
using gfx::to_form_pixel;
using gfx::upscale;

} // namespace desktop
