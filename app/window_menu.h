#pragma once
// The window's own menu, for a teacher who looks for the settings where every
// desktop program keeps them: opened by a right click anywhere but on the
// small map (whose right press fills the month strip, as its left press does),
// by Shift+F10 and by the Menu key. It holds the languages, each in its own
// words, full screen (as F11), the keys, and what the program is; other parts
// of the window add their own items (add()).

#include "platform/forms/forms.h"

#include <functional>
#include <string>
#include <vector>

namespace kestavar {

class WindowMenu {
  public:
    // Opens over `window` when the window asks for its menu, except for a
    // right click on `right_press_taker`.
    WindowMenu(forms::Form& window, forms::HWND right_press_taker);

    // An item another part of the window adds: `make` gives it afresh each
    // time the menu opens, so that its words and its check follow the state.
    // Items added stand after "Full screen", in the order added.
    using MakeItem = std::function<forms::MenuItem()>;
    void add(MakeItem make);

    // Opens the menu with its top-left corner at (x, y), form pixels.
    void open(int x, int y, bool from_keys);

    // The items as the menu would open with them now.
    std::vector<forms::MenuItem> items();

    forms::Menu& menu() { return m_menu; }
    forms::Note& note() { return m_note; }

    // Shows the keys, or what the program is, in a note over the window.
    void show_keys();
    void show_about();

    // Makes the language `tag` names the one in force ("": the original
    // words), then runs LanguageChosen, which shows the window in it.
    void choose(const std::string& tag);
    std::function<void()> LanguageChosen;

  private:
    forms::Form& m_window;
    forms::HWND m_right_press_taker;
    std::vector<MakeItem> m_added;
    forms::Menu m_menu;
    forms::Note m_note;
};

} // namespace kestavar
