#pragma once
// A caption, drawn in the program's fonts (text.h) when the container is painted.

#include "platform/forms/control.h"

namespace forms {

class Label : public Control {
  public:
    explicit Label(std::string name);

    const std::string& Caption() const { return m_caption; } // UTF-8
    void SetCaption(std::string text);
    COLORREF ForeColor() const { return m_fore_colour; }
    void SetForeColor(COLORREF c);
    COLORREF BackColor() const { return m_back_colour; }
    void SetBackColor(COLORREF c);
    bool BackStyleTransparent() const { return m_transparent; }
    void SetBackStyleTransparent(bool v);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool v);
    forms::Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(forms::Alignment a);
    const forms::Font& GetFont() const { return m_font; }
    void SetFont(forms::Font f);

    void paint(Canvas& canvas, const gfx::IntRect& box) const override;

  private:
    Label(const Label&) = default;
    std::unique_ptr<Control> clone() const override {
        return std::unique_ptr<Control>(new Label(*this));
    }
    // Sizes an auto-sized label to its caption; true when that changed its
    // size (and so marked its old and new boxes for repainting).
    bool fit_to_text();
    friend class Container;
    std::string m_caption;
    COLORREF m_fore_colour = kWindowTextColour;
    COLORREF m_back_colour = kButtonFaceColour;
    bool m_transparent = false;
    bool m_auto_size = false;
    bool m_word_wrap = false;
    forms::Alignment m_alignment = forms::Alignment::Left;
    forms::Font m_font;
};

} // namespace forms
