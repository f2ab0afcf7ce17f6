// The note: laid out once as it opens, painted like the menu (a raised edge
// around the face colour), gone at the next key or press.

#include "platform/forms/note.h"

#include "platform/forms/accessible.h"
#include "platform/forms/edge_colours.h"
#include "platform/forms/text.h"

#include <algorithm>

namespace forms {

namespace {

void fill_note(gfx::Bitmap& frame, const gfx::IntRect& clip, const gfx::IntRect& r, COLORREF c) {
    const gfx::IntRect a = r.intersected(clip).intersected(frame.rect());
    for (int y = a.top; y < a.bottom; ++y) {
        COLORREF* row = frame.row(y);
        std::fill(row + a.left, row + a.right, c);
    }
}

Font bold(Font font) {
    font.Bold = true;
    return font;
}

} // namespace

Note::~Note() {
    if (m_form) m_form->hide_popup(this);
}

void Note::open(Form& form, std::string title, std::string text) {
    if (m_open && m_form) m_form->mark_dirty(m_box);
    m_form = &form;
    m_title = std::move(title);
    m_text = std::move(text);
    const int width = std::min(kWidest, form.width_px());
    const int inner = std::max(1, width - 2 * kMargin);
    const int title_h = m_title.empty() ? 0 : text::measure(bold(m_font), m_title, inner).height;
    // Each paragraph wrapped on its own, a little apart from the next.
    m_paragraphs.clear();
    int text_h = 0;
    for (std::size_t start = 0; start <= m_text.size();) {
        std::size_t end = m_text.find('\n', start);
        if (end == std::string::npos) end = m_text.size();
        Paragraph p{m_text.substr(start, end - start), {}};
        const int h = text::measure(m_font, p.text, inner).height;
        if (!m_paragraphs.empty()) text_h += kParagraphGap;
        p.box = {0, text_h, inner, text_h + h};
        text_h += h;
        m_paragraphs.push_back(std::move(p));
        start = end + 1;
    }
    const int gap = m_title.empty() ? 0 : kMargin / 2;
    const int height = std::min(form.height_px(), title_h + gap + text_h + 2 * kMargin);
    const int left = (form.width_px() - width) / 2, top = (form.height_px() - height) / 2;
    m_box = {left, top, left + width, top + height};
    m_title_box = {left + kMargin, top + kMargin, left + kMargin + inner, top + kMargin + title_h};
    for (Paragraph& p : m_paragraphs)
        p.box = p.box.translated(left + kMargin, m_title_box.bottom + gap);
    m_open = true;
    form.show_popup(this);
    form.mark_dirty(m_box);
    Announce(m_title.empty() ? m_text : m_title + "\n" + m_text, Announcement::Now);
}

void Note::close() {
    if (!m_open) return;
    m_open = false;
    if (m_form) {
        m_form->mark_dirty(m_box);
        m_form->hide_popup(this);
    }
}

void Note::dismissed() {
    if (m_open && m_form) m_form->mark_dirty(m_box);
    m_open = false;
}

Popup::Then Note::key_down(int, int) {
    close();
    return {};
}

Popup::Then Note::text(char32_t) {
    return {}; // the key that typed it has put the note away already
}

Popup::Then Note::mouse(const Event& e) {
    if (e.type == Event::Type::MouseDown) close();
    return {};
}

void Note::paint(gfx::Bitmap& frame, const gfx::IntRect& clip) const {
    if (!m_open) return;
    const gfx::IntRect area = clip.intersected(m_box);
    if (area.empty()) return;
    fill_note(frame, area, m_box, kButtonFaceColour);
    const gfx::IntRect& b = m_box;
    auto edge = [&](const gfx::IntRect& r, COLORREF top_left, COLORREF bottom_right) {
        fill_note(frame, area, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
        fill_note(frame, area, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
        fill_note(frame, area, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
        fill_note(frame, area, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    };
    edge(b, edge::kLight, edge::kDarkShadow);
    edge({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, edge::kHighlight, edge::kShadow);
    text::draw(frame, area, m_title_box, bold(m_font), m_title, kWindowTextColour, Alignment::Left,
               true);
    for (const Paragraph& p : m_paragraphs)
        text::draw(frame, area, p.box, m_font, p.text, kWindowTextColour, Alignment::Left, true);
}

} // namespace forms
