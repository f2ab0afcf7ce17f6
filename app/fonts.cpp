/*
 * Passes the embedded fonts to the toolkit by name, marking Arial Black as heavy.
 */
#include "app/fonts.h"

#include "assets/fonts.h"
#include "platform/forms/text.h"

namespace kestavar {

void hand_fonts_to_toolkit() {
    forms::text::set_fonts({
        {"Arial", assets::font_regular()},
        {"Arial Black", assets::font_black(), /*heavy=*/true},
    });
}

} // namespace kestavar
