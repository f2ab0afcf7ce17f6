#pragma once
// How a control looks, as its properties say it: colours, the units of a
// scale, fills, alignment, shapes and fonts. The text service (text.h) and
// every control take them from here, so that text stands below the controls.

#include "platform/gfx/bitmap.h"

#include <string>

namespace forms {

using gfx::COLORREF;

constexpr double kTwipsPerPixel = 15.0;

// System colours for settings left at their defaults (the usual scheme).
constexpr COLORREF kWindowColour = gfx::RGB(255, 255, 255);
constexpr COLORREF kWindowTextColour = gfx::RGB(0, 0, 0);
constexpr COLORREF kButtonFaceColour = gfx::RGB(240, 240, 240);

enum class ScaleMode { Twips, Pixels, User };
enum class FillStyle { Solid = 0, Transparent = 1 };
enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class ShapeKind { Rectangle = 0, RoundedRectangle = 4 };

struct Font {
    std::string Name;   // one the program handed over (text.h); any other: its first
    double Size = 8.25; // points at 96 dpi
    bool Bold = false;
};

} // namespace forms
