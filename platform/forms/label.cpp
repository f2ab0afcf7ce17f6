// Labels: a caption in a font, sized to its text when asked.

#include "platform/forms/label.h"
#include "platform/forms/text.h"

#include <utility>

namespace forms {

Label::Label(std::string name) : Control(std::move(name), false) {}

bool Label::fit_to_text() {
    if (!m_auto_size) return false;
    const auto [ux, uy] = placement_pixel();
    // A wrapping label keeps its width and grows downwards.
    const int wrap = m_word_wrap ? rect_in_parent().width() : 0;
    const text::Size size = text::measure(m_font, m_caption, wrap);
    const double width = m_word_wrap ? m_width : size.width * ux;
    const double height = size.height * uy;
    if (width == m_width && height == m_height) return false;
    set_geometry(m_left, m_top, width, height);
    return true;
}

void Label::SetCaption(std::string text) {
    if (text == m_caption) return;
    m_caption = std::move(text);
    // A new size marks the label's old and new boxes; otherwise its box.
    if (!fit_to_text()) invalidate();
}

void Label::SetForeColor(COLORREF c) {
    m_fore_colour = c;
    invalidate();
}

void Label::SetBackColor(COLORREF c) {
    m_back_colour = c;
    invalidate();
}

void Label::SetBackStyleTransparent(bool v) {
    m_transparent = v;
    invalidate();
}

void Label::SetAutoSize(bool v) {
    m_auto_size = v;
    fit_to_text();
    invalidate();
}

void Label::SetWordWrap(bool v) {
    m_word_wrap = v;
    fit_to_text();
    invalidate();
}

void Label::SetAlignment(forms::Alignment a) {
    m_alignment = a;
    invalidate();
}

void Label::SetFont(forms::Font f) {
    m_font = std::move(f);
    fit_to_text();
    invalidate();
}

} // namespace forms
