// Shapes: rectangles and rounded rectangles, outlined and filled.

#include "platform/forms/shape.h"

#include <utility>

namespace forms {

// Holds the look of a rectangle or rounded rectangle; each setter stores its value and asks for a
// repaint, even when nothing changed.
Shape::Shape(std::string name) : Control(std::move(name), false) {}

int Shape::corner_ellipse_px(int width_px, int height_px) {
    return std::max(0, std::min(width_px, height_px) / 4);
}

void Shape::SetShape(ShapeKind s) {
    // Any other kind becomes a plain rectangle, as any fill style but Solid becomes Transparent
    // below.
    m_shape = s == ShapeKind::RoundedRectangle ? s : ShapeKind::Rectangle;
    invalidate();
}

void Shape::SetBorderColor(COLORREF c) {
    m_border_colour = c;
    invalidate();
}

void Shape::SetBorderWidth(int w) {
    // A negative width becomes 0.
    m_border_width = std::clamp(w, 0, 8192);
    invalidate();
}

void Shape::SetFillColor(COLORREF c) {
    m_fill_colour = c;
    invalidate();
}

void Shape::SetFillStyle(FillStyle s) {
    m_fill_style = s == FillStyle::Solid ? FillStyle::Solid : FillStyle::Transparent;
    invalidate();
}

void Shape::SetBackStyleOpaque(bool v) {
    m_opaque = v;
    invalidate();
}

void Shape::SetBackColor(COLORREF c) {
    m_back_colour = c;
    invalidate();
}

} // namespace forms
