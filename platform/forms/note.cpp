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

namespace {

// `paragraph` in lines no wider than `width` at `font`, broken between
// words (a word wider than the line has a line of its own). The toolkit's
// own wrapping cannot break a paragraph of right-to-left words, which goes
// to the platform whole; broken here first, each line goes whole.
std::vector<std::string> broken_into_lines(const Font& font, const std::string& paragraph,
                                           int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', at);
        if (space == std::string::npos) space = paragraph.size();
        const std::string word = paragraph.substr(at, space - at);
        at = space + 1;
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (line.empty() || text::measure(font, longer).width <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

} // namespace

void Note::open(Form& form, std::string title, std::string text) {
    if (m_open && m_form) m_form->mark_dirty(m_box);
    m_form = &form;
    m_title = std::move(title);
    m_text = std::move(text);
    const int width = std::min(kWidest, form.width_px());
    const int inner = std::max(1, width - 2 * kMargin);
    // A right-to-left line starts with the mark that says so.
    const std::string mark = m_right_to_left ? "\u200F" : "";
    m_lines.clear();
    int y = 0;
    const auto add_lines = [&](const std::string& paragraph, bool bold) {
        const Font font = bold ? Font{m_font.Name, m_font.Size, true} : m_font;
        const int line_h = text::measure(font, "X").height;
        for (const std::string& line : broken_into_lines(font, paragraph, inner)) {
            m_lines.push_back({mark + line, {0, y, inner, y + line_h}, bold});
            y += line_h;
        }
    };
    if (!m_title.empty()) {
        add_lines(m_title, true);
        y += kMargin / 2;
    }
    for (std::size_t start = 0; start <= m_text.size();) {
        std::size_t end = m_text.find('\n', start);
        if (end == std::string::npos) end = m_text.size();
        if (start > 0) y += kParagraphGap;
        add_lines(m_text.substr(start, end - start), false);
        start = end + 1;
    }
    const int height = std::min(form.height_px(), y + 2 * kMargin);
    const int left = (form.width_px() - width) / 2, top = (form.height_px() - height) / 2;
    m_box = {left, top, left + width, top + height};
    for (Line& line : m_lines)
        line.box = line.box.translated(left + kMargin, top + kMargin);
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
    const Alignment alignment = m_right_to_left ? Alignment::Right : Alignment::Left;
    for (const Line& line : m_lines)
        text::draw(frame, area, line.box, line.bold ? bold(m_font) : m_font, line.text,
                   kWindowTextColour, alignment, false);
}

} // namespace forms
