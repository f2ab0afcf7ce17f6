#pragma once
// How the keys work on a picture the keyboard points at, in words, for the
// description a screen reader reads after the picture's own words. The keys
// are the toolkit's (keyboard.h), the same in every desktop window.

namespace forms {

inline constexpr const char* kPointerKeysHelp =
    "The arrow keys move the point by one degree, and by ten with Shift; "
    "Return or Space shows the twelve months at its latitude; "
    "Escape goes back to the slider.";

} // namespace forms
