#pragma once
// A note over the middle of the window: a title and a few lines of the
// program's words (the keys, what the program is), drawn by the toolkit as
// its menu is, and put away by any key or a press of the mouse. Screen
// readers hear its words when it appears.

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/popup.h"

#include <string>
#include <vector>

namespace forms {

class Note final : public Popup {
  public:
    Note() = default;
    ~Note() override;
    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

    // Shows `title` above `text` (UTF-8; a line break starts a paragraph),
    // in the middle of `form`, the text wrapped to the note's width.
    void open(Form& form, std::string title, std::string text);
    void close();
    bool is_open() const { return m_open; }
    const gfx::IntRect& box() const { return m_box; }
    const std::string& title() const { return m_title; }
    const std::string& text() const { return m_text; }
    // The title's lines (bold), then the text's, each in its box (form
    // pixels): the paragraphs broken between words to the note's width.
    struct Line {
        std::string text;
        gfx::IntRect box;
        bool bold = false;
    };
    const std::vector<Line>& lines() const { return m_lines; }

    // The text's font; the title is the same, in bold.
    void set_font(Font font) { m_font = std::move(font); }
    // Words in a right-to-left language: each line right-aligned and read
    // from the right, whatever word it starts with. Takes effect at open.
    void set_right_to_left(bool rtl) { m_right_to_left = rtl; }

    static constexpr int kWidest = 520;     // pixels, edge included
    static constexpr int kMargin = 14;      // between the edge and the words
    static constexpr int kParagraphGap = 5; // between two paragraphs

    void paint(gfx::Bitmap& frame, const gfx::IntRect& clip) const override;
    Then key_down(int key, int shift) override;
    Then text(char32_t character) override;
    Then mouse(const Event& e) override;
    void dismissed() override;

  private:
    Form* m_form = nullptr;
    Font m_font;
    bool m_open = false;
    bool m_right_to_left = false;
    std::string m_title, m_text;
    gfx::IntRect m_box;
    std::vector<Line> m_lines;
};

} // namespace forms
