#pragma once
// A popup menu, drawn by the toolkit in the program's fonts, so that it shows
// the same pixels in every window system: opened at a point over the form,
// with items to choose, check items, radio groups and submenus. The keys and
// the mouse work it as people know from their desktops:
//   - Up and Down move the highlight round the items, Home and End to the
//     first and the last; a typed letter to the next item that starts with it;
//   - Right opens a submenu (or goes to the next column of a tall menu),
//     Left closes it again (or goes back a column); Return or Space choose;
//   - Escape closes one level, Shift+F10 or the Menu key the whole menu;
//   - the pointer highlights what it is over and opens a submenu it rests
//     on, a release over an item chooses it, and a press outside the menu
//     closes it (and does nothing else).
// The words are the program's: the toolkit draws whatever it is handed.

#include "platform/forms/accessible.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/popup.h"

#include <functional>
#include <string>
#include <vector>

namespace forms {

struct MenuItem {
    enum class Kind {
        Command,   // does something when chosen
        Check,     // a switch: `checked` shows whether it is on
        Radio,     // one of a group of choices: `checked` marks the chosen one
        Submenu,   // opens `items`
        Separator, // a line between groups; never highlighted
    };
    Kind kind = Kind::Command;
    std::string text; // UTF-8
    bool checked = false;
    std::vector<MenuItem> items;  // a submenu's
    std::function<void()> chosen; // run once the menu has closed
};

class Menu final : public Popup {
  public:
    Menu() = default;
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Opens over `form` with `items`, its top-left corner at (x, y) (form
    // pixels), or moved as far as it must to lie within the form: to the left
    // of the point, above it, or against the form's edge. A menu taller than
    // the form lays its items out in columns. Opened from the keys, the first
    // item is highlighted; from the mouse, none until the pointer or a key
    // moves there. Open already, it opens again with the new items.
    void open(Form& form, std::vector<MenuItem> items, int x, int y, bool from_keys);
    // Closes the menu and its submenus.
    void close();
    bool is_open() const { return !m_levels.empty(); }

    // The font its words are drawn in (the form's default until set).
    void set_font(Font font) { m_font = std::move(font); }
    // Words in a right-to-left language: the menu mirrors, as such a
    // desktop's do. It opens to the left of its point, a submenu to the left
    // of its row, columns go from the right; the words stand at the right,
    // the marks right of them and a submenu's arrow at the left, pointing
    // left; Left opens a submenu and Right closes it. Takes effect at open.
    void set_right_to_left(bool rtl) { m_right_to_left = rtl; }

    // One open level: the menu, then each submenu opened from it.
    struct Level {
        const std::vector<MenuItem>* items = nullptr;
        gfx::IntRect box;               // form pixels, edge included
        std::vector<gfx::IntRect> rows; // each item's, form pixels
        int highlighted = -1;           // -1: none
        int rows_per_column = 0;
    };
    const std::vector<Level>& levels() const { return m_levels; }
    // The item highlighted in the deepest level that has one, or nullptr.
    const MenuItem* highlighted() const;

    // The pixels a row takes, at the menu's font: its height, the width of
    // the place for a check mark on its left and of the arrow's on its right.
    int row_height() const;
    static constexpr int kEdge = 2;         // the raised edge
    static constexpr int kPadding = 1;      // between the edge and the rows
    static constexpr int kCheckPlace = 22;  // before the text
    static constexpr int kArrowPlace = 22;  // after it
    static constexpr int kSeparatorRow = 9; // a separator's height

    // Popup's.
    void paint(gfx::Bitmap& frame, const gfx::IntRect& clip) const override;
    Then key_down(int key, int shift) override;
    Then text(char32_t character) override;
    Then mouse(const Event& e) override;
    void dismissed() override;

    // The open menu for screen readers: a Menu node per open level (the
    // first the window's child, a submenu its item's), with a node per item
    // (separators left out); `focus` the item lit deepest, else the deepest
    // menu. Ids from kFirstPartId on: level L's menu kFirstPartId + (L << 16),
    // its row R one more than that plus R.
    void accessible_nodes(std::vector<AccessibleNode>& nodes) const;
    AccessibleId accessible_focus() const;

    // Called whenever what the menu shows changes: it opens, a highlight
    // moves, a submenu opens or closes, it closes (for screen readers). It
    // runs inside the menu's handling of an event and must not yield.
    std::function<void()> Changed;

  private:
    Level lay_out(const std::vector<MenuItem>& items, int x, int y, const gfx::IntRect* from) const;
    int keys_level() const;
    void open_submenu(int level, bool highlight_first);
    void close_below(int level); // closes the levels deeper than `level`
    void highlight(int level, int row);
    Then choose(int level, int row);
    void mark(const gfx::IntRect& box);
    void changed();
    void tell_screen_readers();
    void paint_level(gfx::Bitmap& frame, const gfx::IntRect& clip, const Level& level) const;

    Form* m_form = nullptr;
    Font m_font;
    bool m_right_to_left = false;
    std::vector<MenuItem> m_items;
    std::vector<Level> m_levels;
    // What screen readers were last told: whether the menu's nodes are in the
    // list, and how many levels were open.
    bool m_told = false;
    std::size_t m_told_levels = 0;
};

} // namespace forms
