// The popup menu: its layout, what the keys and the mouse do to it, and its
// pixels. The menu is not a control of the form: it lies over all of them
// while it is open (Popup), and the host gives it every key and mouse event.

#include "platform/forms/menu.h"

#include "platform/forms/edge_colours.h"
#include "platform/forms/text.h"
#include "platform/unicode/utf8.h"

#include <algorithm>
#include <utility>

namespace forms {

namespace {

using gfx::IntRect;

constexpr COLORREF kMenuFace = kButtonFaceColour;
constexpr COLORREF kMenuText = kWindowTextColour;
// The usual scheme's highlight and the text on it.
constexpr COLORREF kMenuHighlight = gfx::RGB(0, 120, 215);
constexpr COLORREF kMenuHighlightText = gfx::RGB(255, 255, 255);

// The marks, drawn as pixels so that no font needs to carry them: '#' is the
// text's colour.
constexpr const char* kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};
constexpr const char* kRadioMark[] = {
    ".####.", "######", "######", "######", "######", ".####.",
};
constexpr const char* kSubmenuArrow[] = {
    "#...", "##..", "###.", "####", "###.", "##..", "#...",
};
constexpr const char* kSubmenuArrowLeft[] = {
    "...#", "..##", ".###", "####", ".###", "..##", "...#",
};

void fill_menu(gfx::Bitmap& frame, const IntRect& clip, const IntRect& r, COLORREF c) {
    const IntRect a = r.intersected(clip).intersected(frame.rect());
    for (int y = a.top; y < a.bottom; ++y) {
        COLORREF* row = frame.row(y);
        std::fill(row + a.left, row + a.right, c);
    }
}

template <std::size_t N>
void draw_mark(gfx::Bitmap& frame, const IntRect& clip, const char* const (&mark)[N], int left,
               int top, COLORREF c) {
    const IntRect a = clip.intersected(frame.rect());
    for (std::size_t dy = 0; dy < N; ++dy)
        for (int dx = 0; mark[dy][dx] != 0; ++dx)
            if (mark[dy][dx] == '#' && a.contains(left + dx, top + int(dy)))
                frame.set_pixel(left + dx, top + int(dy), c);
}

template <std::size_t N> constexpr int mark_width(const char* const (&mark)[N]) {
    return int(std::char_traits<char>::length(mark[0]));
}

// A raised edge two pixels wide, as a menu's frame is drawn.
void draw_raised_edge(gfx::Bitmap& frame, const IntRect& clip, const IntRect& box) {
    auto edge = [&](const IntRect& r, COLORREF top_left, COLORREF bottom_right) {
        if (r.empty()) return;
        fill_menu(frame, clip, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
        fill_menu(frame, clip, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
        fill_menu(frame, clip, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
        fill_menu(frame, clip, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    };
    edge(box, edge::kLight, edge::kDarkShadow);
    edge({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, edge::kHighlight,
         edge::kShadow);
}

bool selectable_item(const MenuItem& item) {
    return item.kind != MenuItem::Kind::Separator;
}

// The letter a typed character and an item's first letter are compared in:
// small letters for the capitals of the Latin, Greek and Cyrillic alphabets,
// which is all the folding the keys' first letters need, and the same on
// every machine, whatever its locale.
char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t first_letter(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = unicode::decode_utf8(text, pos);
        if (c != U' ' && c != U'\t') return folded(c);
    }
    return 0;
}

} // namespace

Menu::~Menu() {
    if (m_form) m_form->hide_popup(this);
    if (m_told) SetAccessibleParts({});
}

int Menu::row_height() const {
    return std::max(18, text::measure(m_font, "X").height + 6);
}

const MenuItem* Menu::highlighted() const {
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it)
        if (it->highlighted >= 0) return &(*it->items)[std::size_t(it->highlighted)];
    return nullptr;
}

// A level's rows in columns of as many as fit the form's height, each
// column as wide as the widest text; placed at (x, y), or beside `from` (the
// row that opens it) for a submenu, and then moved to lie within the form.
Menu::Level Menu::lay_out(const std::vector<MenuItem>& items, int x, int y,
                          const IntRect* from) const {
    Level level;
    level.items = &items;
    const int row = row_height();
    const int form_w = m_form->width_px(), form_h = m_form->height_px();
    int widest = 0;
    for (const MenuItem& item : items)
        if (selectable_item(item))
            widest = std::max(widest, text::measure(m_font, item.text).width);
    const int column_w = kCheckPlace + widest + kArrowPlace;
    const int frame = 2 * (kEdge + kPadding);
    // The rows of each column, as many as fit the form's height.
    const int room = std::max(row, form_h - frame);
    std::vector<int> column_heights;
    std::vector<std::pair<int, int>> at; // each row's column and top within it
    // The rows go down a column until the next would pass `limit`.
    const auto fold = [&](int limit) {
        column_heights.assign(1, 0);
        at.clear();
        for (const MenuItem& item : items) {
            const int h = selectable_item(item) ? row : kSeparatorRow;
            if (column_heights.back() + h > limit && column_heights.back() > 0)
                column_heights.push_back(0);
            at.emplace_back(int(column_heights.size()) - 1, column_heights.back());
            column_heights.back() += h;
        }
    };
    fold(room);
    // A menu that needs several columns shares its rows out evenly among
    // them, rather than leaving the last with a few.
    const int columns = int(column_heights.size());
    if (columns > 1) {
        int total = 0;
        for (int h : column_heights)
            total += h;
        for (int limit = (total + columns - 1) / columns; limit < room; limit += row) {
            fold(limit);
            if (int(column_heights.size()) <= columns) break;
        }
        if (int(column_heights.size()) > columns) fold(room);
    }
    const int width = int(column_heights.size()) * column_w + frame;
    const int height = *std::max_element(column_heights.begin(), column_heights.end()) + frame;
    level.rows_per_column = 0;
    for (const auto& [column, top] : at)
        level.rows_per_column += column == 0;

    int left = x, top = y;
    if (from) {
        // Beside the row that opens it, its first row level with that row;
        // on the other side where the side it reads towards has no room.
        top = from->top - kEdge - kPadding;
        const int right_of = from->right + kPadding, left_of = from->left - kPadding - width;
        if (m_right_to_left)
            left = left_of >= 0 ? left_of : right_of;
        else
            left = right_of + width <= form_w ? right_of : left_of;
    } else {
        if (m_right_to_left)
            left = x - width >= 0 ? x - width : x;
        else if (left + width > form_w)
            left = x - width;
        if (top + height > form_h) top = y - height;
    }
    left = std::clamp(left, 0, std::max(0, form_w - width));
    top = std::clamp(top, 0, std::max(0, form_h - height));
    level.box = {left, top, left + width, top + height};
    const int inner_left = left + kEdge + kPadding, inner_top = top + kEdge + kPadding;
    const int columns_used = int(column_heights.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int h = selectable_item(items[i]) ? row : kSeparatorRow;
        // Columns follow one another in the direction the words read.
        const int column = m_right_to_left ? columns_used - 1 - at[i].first : at[i].first;
        const int l = inner_left + column * column_w, t = inner_top + at[i].second;
        level.rows.push_back({l, t, l + column_w, t + h});
    }
    return level;
}

void Menu::open(Form& form, std::vector<MenuItem> items, int x, int y, bool from_keys) {
    if (is_open()) {
        for (const Level& l : m_levels)
            mark(l.box);
        m_levels.clear();
    }
    m_form = &form;
    m_items = std::move(items);
    m_levels.push_back(lay_out(m_items, x, y, nullptr));
    m_told_levels = 0; // new items: the list is told again
    form.show_popup(this);
    mark(m_levels.back().box);
    if (from_keys) {
        const auto first = std::find_if(m_items.begin(), m_items.end(), selectable_item);
        if (first != m_items.end()) m_levels.back().highlighted = int(first - m_items.begin());
    }
    changed();
}

void Menu::close() {
    if (!is_open()) return;
    for (const Level& l : m_levels)
        mark(l.box);
    m_levels.clear();
    if (m_form) m_form->hide_popup(this);
    changed();
}

void Menu::dismissed() {
    for (const Level& l : m_levels)
        mark(l.box);
    m_levels.clear();
    changed();
}

void Menu::mark(const IntRect& box) {
    if (m_form) m_form->mark_dirty(box);
}

void Menu::changed() {
    tell_screen_readers();
    if (Changed) Changed();
}

namespace {

AccessibleId menu_node_id(std::size_t level) {
    return kFirstPartId + (AccessibleId(level) << 16);
}

AccessibleId item_node_id(std::size_t level, int row) {
    return menu_node_id(level) + 1 + AccessibleId(row);
}

AccessibleRole role_of(const MenuItem& item) {
    switch (item.kind) {
    case MenuItem::Kind::Check:
        return AccessibleRole::CheckMenuItem;
    case MenuItem::Kind::Radio:
        return AccessibleRole::RadioMenuItem;
    default:
        return AccessibleRole::MenuItem;
    }
}

} // namespace

void Menu::accessible_nodes(std::vector<AccessibleNode>& nodes) const {
    for (std::size_t l = 0; l < m_levels.size(); ++l) {
        const Level& level = m_levels[l];
        AccessibleNode menu;
        menu.id = menu_node_id(l);
        menu.role = AccessibleRole::Menu;
        menu.box = level.box;
        if (l > 0) {
            const Level& from = m_levels[l - 1];
            menu.parent = item_node_id(l - 1, from.highlighted);
            menu.name = (*from.items)[std::size_t(from.highlighted)].text;
        }
        nodes.push_back(std::move(menu));
        for (std::size_t r = 0; r < level.items->size(); ++r) {
            const MenuItem& item = (*level.items)[r];
            if (item.kind == MenuItem::Kind::Separator) continue;
            AccessibleNode node;
            node.id = item_node_id(l, int(r));
            node.parent = menu_node_id(l);
            node.role = role_of(item);
            node.box = level.rows[r];
            node.name = item.text;
            node.focusable = true;
            node.checked = item.checked && (item.kind == MenuItem::Kind::Check ||
                                            item.kind == MenuItem::Kind::Radio);
            node.has_popup = item.kind == MenuItem::Kind::Submenu;
            node.expanded =
                node.has_popup && level.highlighted == int(r) && l + 1 < m_levels.size();
            nodes.push_back(std::move(node));
        }
    }
}

AccessibleId Menu::accessible_focus() const {
    for (std::size_t l = m_levels.size(); l-- > 0;)
        if (m_levels[l].highlighted >= 0) return item_node_id(l, m_levels[l].highlighted);
    return m_levels.empty() ? kWindowNode : menu_node_id(m_levels.size() - 1);
}

// Screen readers hear the menu appear, each level open and close, the focus
// move with the highlight, and the menu go, the focus back on the control
// that had it.
void Menu::tell_screen_readers() {
    if (!is_open()) {
        if (!m_told) return;
        m_told = false;
        SetAccessibleParts({});
        AccessiblePartFocused(kWindowNode);
        return;
    }
    if (!m_told) {
        m_told = true;
        m_told_levels = m_levels.size();
        SetAccessibleParts([this](std::vector<AccessibleNode>& nodes) { accessible_nodes(nodes); });
    } else if (m_told_levels != m_levels.size()) {
        m_told_levels = m_levels.size();
        AccessiblePartsChanged();
    }
    AccessiblePartFocused(accessible_focus());
}

void Menu::close_below(int level) {
    while (int(m_levels.size()) > level + 1) {
        mark(m_levels.back().box);
        m_levels.pop_back();
    }
}

void Menu::highlight(int level, int row) {
    Level& l = m_levels[std::size_t(level)];
    if (l.highlighted == row) return;
    if (l.highlighted >= 0) mark(l.rows[std::size_t(l.highlighted)]);
    l.highlighted = row;
    if (row >= 0) mark(l.rows[std::size_t(row)]);
}

void Menu::open_submenu(int level, bool highlight_first) {
    close_below(level);
    const Level& l = m_levels[std::size_t(level)];
    const MenuItem& item = (*l.items)[std::size_t(l.highlighted)];
    if (item.kind != MenuItem::Kind::Submenu || item.items.empty()) return;
    const IntRect from = l.rows[std::size_t(l.highlighted)];
    m_levels.push_back(lay_out(item.items, 0, 0, &from));
    mark(m_levels.back().box);
    if (highlight_first) {
        const auto& items = item.items;
        const auto first = std::find_if(items.begin(), items.end(), selectable_item);
        if (first != items.end()) m_levels.back().highlighted = int(first - items.begin());
    }
}

Popup::Then Menu::choose(int level, int row) {
    const MenuItem& item = (*m_levels[std::size_t(level)].items)[std::size_t(row)];
    if (item.kind == MenuItem::Kind::Separator) return {};
    if (item.kind == MenuItem::Kind::Submenu) {
        highlight(level, row);
        open_submenu(level, true);
        changed();
        return {};
    }
    Then then = item.chosen;
    close();
    return then;
}

// The level the keys work in: the deepest, or the one before it while the
// pointer has opened a submenu without going into it.
int Menu::keys_level() const {
    const int deepest = int(m_levels.size()) - 1;
    if (deepest > 0 && m_levels.back().highlighted < 0) return deepest - 1;
    return deepest;
}

Popup::Then Menu::key_down(int key, int shift) {
    if (!is_open()) return {};
    // Mirrored, the arrow towards the words' end goes in.
    if (m_right_to_left && (key == Key::Left || key == Key::Right))
        key = key == Key::Left ? Key::Right : Key::Left;
    const int deepest = keys_level();
    Level& l = m_levels[std::size_t(deepest)];
    const auto& items = *l.items;
    const int n = int(items.size());
    // The next selectable_item row from `from` in steps of `step`, round the ends.
    auto next = [&](int from, int step) {
        for (int i = 1; i <= n; ++i) {
            const int r = ((from + step * i) % n + n) % n;
            if (selectable_item(items[std::size_t(r)])) return r;
        }
        return -1;
    };
    if (key == Key::Escape) {
        if (m_levels.size() == 1) {
            close();
        } else {
            close_below(int(m_levels.size()) - 2);
            changed();
        }
        return {};
    }
    if (key == Key::Menu || key == Key::F10) {
        (void)shift;
        close();
        return {};
    }
    if (n == 0) return {};
    const int at = l.highlighted;
    int to = at;
    switch (key) {
    case Key::Down:
        to = next(at < 0 ? -1 : at, 1);
        break;
    case Key::Up:
        to = next(at < 0 ? 0 : at, -1);
        break;
    case Key::Home:
        to = next(-1, 1);
        break;
    case Key::End:
        to = next(0, -1);
        break;
    case Key::Right:
        if (at >= 0 && items[std::size_t(at)].kind == MenuItem::Kind::Submenu) {
            open_submenu(deepest, true);
            changed();
            return {};
        }
        // A tall menu's next column, level with this row.
        if (at >= 0 && l.rows_per_column > 0 && at + l.rows_per_column < n)
            to = at + l.rows_per_column;
        if (to >= 0 && !selectable_item(items[std::size_t(to)])) to = next(to, 1);
        break;
    case Key::Left:
        if (at >= l.rows_per_column && l.rows_per_column > 0) {
            to = at - l.rows_per_column;
            if (!selectable_item(items[std::size_t(to)])) to = next(to, -1);
            break;
        }
        if (deepest > 0) {
            close_below(deepest - 1);
            changed();
        }
        return {};
    case Key::Return:
    case Key::Space:
        if (at >= 0) return choose(deepest, at);
        return {};
    default:
        return {};
    }
    if (to != at) {
        close_below(deepest);
        highlight(deepest, to);
        changed();
    }
    return {};
}

Popup::Then Menu::text(char32_t character) {
    if (!is_open()) return {};
    const char32_t wanted = folded(character);
    if (wanted == 0 || wanted == U' ') return {};
    const int deepest = keys_level();
    const Level& l = m_levels[std::size_t(deepest)];
    const auto& items = *l.items;
    const int n = int(items.size());
    for (int i = 1; i <= n; ++i) {
        const int r = ((l.highlighted < 0 ? -1 : l.highlighted) + i + n) % n;
        const MenuItem& item = items[std::size_t(r)];
        if (selectable_item(item) && first_letter(item.text) == wanted) {
            if (r != l.highlighted) {
                close_below(deepest);
                highlight(deepest, r);
                changed();
            }
            break;
        }
    }
    return {};
}

Popup::Then Menu::mouse(const Event& e) {
    if (!is_open()) return {};
    // The deepest level under the pointer, and the row there.
    int level = -1, row = -1;
    for (int i = int(m_levels.size()) - 1; i >= 0 && level < 0; --i) {
        const Level& l = m_levels[std::size_t(i)];
        if (!l.box.contains(e.x, e.y)) continue;
        level = i;
        for (std::size_t r = 0; r < l.rows.size(); ++r)
            if (l.rows[r].contains(e.x, e.y)) row = int(r);
    }
    if (level < 0) {
        if (e.type == Event::Type::MouseDown) {
            close();
            return {};
        }
        // Off the menu, the deepest level keeps no highlight (one that opened
        // a submenu keeps it).
        if (e.type == Event::Type::MouseMove && m_levels.back().highlighted >= 0) {
            highlight(int(m_levels.size()) - 1, -1);
            changed();
        }
        return {};
    }
    if (row < 0) return {}; // on the edge
    const MenuItem& item = (*m_levels[std::size_t(level)].items)[std::size_t(row)];
    if (e.type == Event::Type::MouseUp) {
        if (item.kind == MenuItem::Kind::Submenu || !selectable_item(item)) return {};
        return choose(level, row);
    }
    // A move or a press: the row is highlighted, and a submenu it opens shown.
    const Level& l = m_levels[std::size_t(level)];
    const bool its_submenu_open = l.highlighted == row && int(m_levels.size()) > level + 1;
    if (its_submenu_open) {
        if (int(m_levels.size()) > level + 2 || m_levels.back().highlighted >= 0) {
            close_below(level + 1);
            highlight(level + 1, -1);
            changed();
        }
        return {};
    }
    const bool before = l.highlighted == row && int(m_levels.size()) == level + 1;
    close_below(level);
    highlight(level, selectable_item(item) ? row : -1);
    if (item.kind == MenuItem::Kind::Submenu) open_submenu(level, false);
    if (!before) changed();
    return {};
}

void Menu::paint(gfx::Bitmap& frame, const IntRect& clip) const {
    for (const Level& l : m_levels)
        if (!l.box.intersected(clip).empty()) paint_level(frame, clip, l);
}

void Menu::paint_level(gfx::Bitmap& frame, const IntRect& clip, const Level& level) const {
    const IntRect area = clip.intersected(level.box);
    fill_menu(frame, area, level.box, kMenuFace);
    draw_raised_edge(frame, area, level.box);
    const int line_height = text::measure(m_font, "X").height;
    for (std::size_t i = 0; i < level.rows.size(); ++i) {
        const IntRect& r = level.rows[i];
        if (r.intersected(area).empty()) continue;
        const MenuItem& item = (*level.items)[i];
        if (item.kind == MenuItem::Kind::Separator) {
            const int y = r.top + r.height() / 2 - 1;
            fill_menu(frame, area, {r.left + 2, y, r.right - 2, y + 1}, edge::kShadow);
            fill_menu(frame, area, {r.left + 2, y + 1, r.right - 2, y + 2}, edge::kHighlight);
            continue;
        }
        const bool lit = int(i) == level.highlighted;
        const COLORREF ink = lit ? kMenuHighlightText : kMenuText;
        if (lit) fill_menu(frame, area, r, kMenuHighlight);
        const int text_top = r.top + (r.height() - line_height) / 2;
        const bool rtl = m_right_to_left;
        // The place for the marks before the words, the arrow's after them.
        const IntRect check_place = rtl ? IntRect{r.right - kCheckPlace, r.top, r.right, r.bottom}
                                        : IntRect{r.left, r.top, r.left + kCheckPlace, r.bottom};
        const IntRect arrow_place = rtl ? IntRect{r.left, r.top, r.left + kArrowPlace, r.bottom}
                                        : IntRect{r.right - kArrowPlace, r.top, r.right, r.bottom};
        const IntRect text_box{rtl ? arrow_place.right : check_place.right, text_top,
                               rtl ? check_place.left : arrow_place.left, text_top + line_height};
        text::draw(frame, area, text_box, m_font, item.text, ink,
                   rtl ? Alignment::Right : Alignment::Left, false);
        const int middle = r.top + r.height() / 2;
        const auto centred = [](const IntRect& place, int width) {
            return place.left + (place.width() - width) / 2;
        };
        if (item.checked && item.kind == MenuItem::Kind::Check)
            draw_mark(frame, area, kCheckMark, centred(check_place, mark_width(kCheckMark)),
                      middle - 3, ink);
        if (item.checked && item.kind == MenuItem::Kind::Radio)
            draw_mark(frame, area, kRadioMark, centred(check_place, mark_width(kRadioMark)),
                      middle - 3, ink);
        if (item.kind == MenuItem::Kind::Submenu) {
            if (rtl)
                draw_mark(frame, area, kSubmenuArrowLeft,
                          centred(arrow_place, mark_width(kSubmenuArrowLeft)), middle - 3, ink);
            else
                draw_mark(frame, area, kSubmenuArrow,
                          centred(arrow_place, mark_width(kSubmenuArrow)), middle - 3, ink);
        }
    }
}

} // namespace forms
