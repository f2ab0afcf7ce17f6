// The window's menu: what it holds, in the program's words, and where it
// opens. The toolkit draws it and works it (platform/forms/menu.h).

#include "app/window_menu.h"

#include <utility>

namespace kestavar {

namespace {

using forms::MenuItem;
using Kind = forms::MenuItem::Kind;

// The menu's words.
struct MenuWords {
    std::string language_menu = "Language";
    std::string full_screen = "Full screen";
    std::string keys = "Keys";
    std::string about = "About";
    std::string keys_text =
        "Tab goes to the phase slider, then to the world map.\n"
        "On the slider, the arrow keys, Page Up, Page Down, Home and End change the phase.\n"
        "On the map, the arrow keys move the point by one degree, and by ten with Shift; "
        "Return or Space shows the twelve months at its latitude; Escape goes back to the "
        "slider.\n"
        "F11 shows the window as large as the screen takes, for a projector; F11 again "
        "leaves.\n"
        "Shift+F10 or the Menu key opens this menu.";
    std::string about_title = "Kestavar";
    std::string about_text =
        "Kestavar " KESTAVAR_VERSION ": how the Moon's lit part looks, the same phase at seven "
        "latitudes and in every month of the year.";
};

const MenuWords& menu_words() {
    static const MenuWords words;
    return words;
}

// The languages, each in its own words, the one in force marked.
struct LanguageChoice {
    std::string tag, own_name;
};
std::vector<LanguageChoice> language_choices() {
    return {{"", "English"}};
}
std::string language_in_force() {
    return "";
}

// The words are drawn as the window's own small captions are.
forms::Font menu_font() {
    return forms::Font{"Arial", 8.25, false};
}

MenuItem command(std::string text, std::function<void()> chosen) {
    MenuItem item;
    item.text = std::move(text);
    item.chosen = std::move(chosen);
    return item;
}

MenuItem separator() {
    MenuItem item;
    item.kind = Kind::Separator;
    return item;
}

} // namespace

WindowMenu::WindowMenu(forms::Form& window, forms::HWND right_press_taker)
    : m_window(window), m_right_press_taker(right_press_taker) {
    m_menu.set_font(menu_font());
    m_note.set_font(menu_font());
    window.ContextMenu = [this](forms::HWND control, int x, int y, bool by_keys) {
        if (!by_keys && control == m_right_press_taker) return;
        open(x, y, by_keys);
    };
}

void WindowMenu::add(MakeItem make) {
    if (make) m_added.push_back(std::move(make));
}

std::vector<MenuItem> WindowMenu::items() {
    const MenuWords& w = menu_words();
    MenuItem languages;
    languages.kind = Kind::Submenu;
    languages.text = w.language_menu;
    const std::string chosen = language_in_force();
    for (const LanguageChoice& language : language_choices()) {
        MenuItem item;
        item.kind = Kind::Radio;
        item.text = language.own_name;
        item.checked = language.tag == chosen;
        languages.items.push_back(std::move(item));
    }

    std::vector<MenuItem> items;
    items.push_back(std::move(languages));
    items.push_back(separator());
    MenuItem full = command(w.full_screen, [] { forms::ToggleFullScreen(); });
    full.kind = Kind::Check;
    full.checked = forms::FullScreen();
    items.push_back(std::move(full));
    for (const MakeItem& make : m_added)
        items.push_back(make());
    items.push_back(separator());
    items.push_back(command(w.keys, [this] { show_keys(); }));
    items.push_back(command(w.about, [this] { show_about(); }));
    return items;
}

void WindowMenu::open(int x, int y, bool from_keys) {
    m_menu.open(m_window, items(), x, y, from_keys);
}

void WindowMenu::show_keys() {
    const MenuWords& w = menu_words();
    m_note.open(m_window, w.keys, w.keys_text);
}

void WindowMenu::show_about() {
    const MenuWords& w = menu_words();
    m_note.open(m_window, w.about_title, w.about_text);
}

} // namespace kestavar
