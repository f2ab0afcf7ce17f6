#pragma once
// The page's own text, handed over by the program as the toolkit is handed
// its fonts: the page knows no sentence of the program. Also where the page
// keeps a choice: in its link (?language=de) and in the browser's storage.

#include <string>
#include <vector>

namespace web {

// The link's parameter `name`, else what the browser keeps under it (a
// choice made on this page before); empty when neither has one.
std::string page_choice(const char* name);

// The language of the page's text: its `lang`, and `dir` rtl or ltr.
void set_page_language(const std::string& tag, bool right_to_left);

// The text of the page's element `id`, or its accessible name (aria-label);
// an id the page has not is passed over.
void set_page_text(const char* id, const std::string& text);
void set_page_label(const char* id, const std::string& text);
// A word the page's own script says on its element later (its data-`name`:
// "Link copied" once a link is copied).
void set_page_note_word(const char* id, const char* name, const std::string& text);

// The page's menu of languages (element `id`, a <select>): `label` names it,
// each item is a tag and its name (in its own language); `chosen` is
// selected. Choosing another keeps it in the browser and opens the page
// again in it, the link saying so; "" is the choice of no language.
struct PageLanguage {
    std::string tag, name;
    bool right_to_left = false;
};
void set_language_menu(const char* id, const std::string& label,
                       const std::vector<PageLanguage>& items, const std::string& chosen);

// A language chosen in the window's own menu: kept and the page opened again
// in it as a choice in the page's menu is, with `state` (the window's link
// query as it is now).
void page_language_chosen(const std::string& tag, const std::string& state);

} // namespace web
