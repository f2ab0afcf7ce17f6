/*
 * Chooses the locale's text where a font can show it, and plain ASCII otherwise.
 */
#include "app/month_caption.h"

#include "platform/forms/font_fallback.h"

namespace kestavar {

std::string month_caption(const std::string& name, int month, const forms::Font& font) {
    if (forms::text::can_show(font, name)) return name;
    return std::to_string(month);
}

std::string decimal_separator(sys::Services& system, const forms::Font& font) {
    std::string separator = system.decimal_separator();
    // An empty separator gives the full stop without asking the fonts.
    if (!separator.empty() && forms::text::can_show(font, separator)) return separator;
    return ".";
}

} // namespace kestavar
