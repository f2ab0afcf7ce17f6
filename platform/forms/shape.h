#pragma once
// A rectangle or rounded rectangle drawn on its container.

#include "platform/forms/control.h"

namespace forms {

class Shape : public Control {
  public:
    explicit Shape(std::string name);

    ShapeKind GetShape() const { return m_shape; }
    void SetShape(ShapeKind s);
    COLORREF BorderColor() const { return m_border_colour; }
    void SetBorderColor(COLORREF c);
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int w);
    COLORREF FillColor() const { return m_fill_colour; }
    void SetFillColor(COLORREF c);
    FillStyle GetFillStyle() const { return m_fill_style; }
    void SetFillStyle(FillStyle s);
    // Opaque back style paints the interior with BackColor under the fill.
    bool BackStyleOpaque() const { return m_opaque; }
    void SetBackStyleOpaque(bool v);
    COLORREF BackColor() const { return m_back_colour; }
    void SetBackColor(COLORREF c);

    // The corner ellipse of a rounded rectangle, in pixels: a quarter of the
    // shorter side of the box.
    static int corner_ellipse_px(int width_px, int height_px);

    void paint(Canvas& canvas, const gfx::IntRect& box) const override;

  private:
    Shape(const Shape&) = default;
    std::unique_ptr<Control> clone() const override {
        return std::unique_ptr<Control>(new Shape(*this));
    }
    friend class Container;
    ShapeKind m_shape = ShapeKind::Rectangle;
    COLORREF m_border_colour = kWindowTextColour;
    int m_border_width = 1;
    COLORREF m_fill_colour = 0;
    FillStyle m_fill_style = FillStyle::Transparent;
    bool m_opaque = false;
    COLORREF m_back_colour = kWindowColour;
};

} // namespace forms
