#pragma once
// The program's pictures as the forms toolkit takes them, decoded once each.

#include "assets/assets.h"
#include "platform/forms/forms.h"

namespace kestavar {

forms::Picture picture(assets::Id id);

} // namespace kestavar
