// The window's menu: what it holds, in the program's words, and where it
// opens. The toolkit draws it and works it (platform/forms/menu.h).

#include "app/window_menu.h"

#include "app/catalogue.h"
#include "app/languages.h"

#include <utility>

namespace kestavar {

namespace {

using forms::MenuItem;
using Kind = forms::MenuItem::Kind;

// The program's name, as the note about it is titled.
const char* const kProgramName = "Kestavar";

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

// Hooks the window's menu request to open(). The handler keeps a pointer to this object, so the
// object must stay in place for as long as the window can call it.
WindowMenu::WindowMenu(forms::Form& window, forms::HWND right_press_taker)
    : m_window(window), m_right_press_taker(right_press_taker) {
    m_menu.set_font(menu_font());
    m_note.set_font(menu_font());
    window.ContextMenu = [this](forms::HWND control, int x, int y, bool by_keys) {
        // Only a mouse press on that control is left to it; a request by keys opens the menu there
        // too.
        if (!by_keys && control == m_right_press_taker) return;
        open(x, y, by_keys);
    };
}

// An empty function is dropped here, since calling it in items() would throw.
void WindowMenu::add(MakeItem make) {
    if (make) m_added.push_back(std::move(make));
}

// Builds the whole list anew from the words, the language and the full-screen state of the moment,
// so check marks need no updating between openings.
std::vector<MenuItem> WindowMenu::items() {
    const Words& w = words();
    MenuItem languages_menu;
    languages_menu.kind = Kind::Submenu;
    languages_menu.text = w.language_menu;
    const auto language_item = [&](const std::string& tag, std::string own_name) {
        MenuItem item;
        item.kind = Kind::Radio;
        item.text = std::move(own_name);
        item.checked = tag == w.language;
        // The tag is captured by value: the item is chosen after this call's argument is gone.
        item.chosen = [this, tag] { choose(tag); };
        languages_menu.items.push_back(std::move(item));
    };
    // The empty tag stands for the original words, so this item is the checked one when w.language
    // is empty.
    language_item("", w.original_words);
    for (const Language& language : languages())
        language_item(language.tag, language.own_name);

    std::vector<MenuItem> items;
    items.push_back(std::move(languages_menu));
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

// A right-to-left language's menu and notes mirror.
void WindowMenu::open(int x, int y, bool from_keys) {
    // Set on each opening, because the language may have changed since the last one.
    m_menu.set_right_to_left(words().right_to_left);
    m_menu.open(m_window, items(), x, y, from_keys);
}

void WindowMenu::show_keys() {
    m_note.set_right_to_left(words().right_to_left);
    m_note.open(m_window, words().keys, keys_text(words()));
}

void WindowMenu::show_about() {
    m_note.set_right_to_left(words().right_to_left);
    m_note.open(m_window, kProgramName, fill(words().about_text, {KESTAVAR_VERSION}));
}

// With "de" in force, choosing "de" stops at the first test, so nothing is remembered and
// LanguageChosen does not run; a tag that choose_and_remember_language refuses stops at the
// second.
void WindowMenu::choose(const std::string& tag) {
    if (tag == words().language || !choose_and_remember_language(tag)) return;
    forms::call_handler(LanguageChosen);
}

} // namespace kestavar
