// Kestavar on a web page: the window on a canvas, with the browser's clock and
// language, the page's own text in the program's words, and its menu of
// languages. A link's ?language=CODE (else the choice the browser kept)
// chooses the language; without one the page shows the original words
// with the browser's month names and decimal separator.

#include "app/catalogue.h"
#include "app/fonts.h"
#include "app/languages.h"
#include "app/moon_window.h"
#include "app/options.h"
#include "platform/system/services.h"
#include "platform/web/page_words.h"
#include "platform/web/web.h"
#include "platform/web/web_fonts.h"

namespace {

// The page's text, as index.html writes it in the original words, in the
// words in force.
void hand_words_to_page() {
    const kestavar::Words& w = kestavar::words();
    if (!w.language.empty()) {
        web::set_page_language(w.language, w.right_to_left);
        web::set_page_text("kestavar-heading", w.page_heading);
        web::set_page_label("kestavar", w.page_window);
        web::set_page_text("kestavar-keys", w.page_keys_tab + " " + w.page_keys_slider + " " +
                                                w.page_keys_map + " " + w.page_keys_full_screen);
        web::set_page_text("kestavar-full", w.full_screen);
        web::set_page_text("kestavar-speak", w.speak);
        web::set_page_text("kestavar-copy-link", w.copy_link);
        web::set_page_note_word("kestavar-copy-link", "done", w.link_copied);
        web::set_page_text("kestavar-save", w.save_picture);
        web::set_page_text("kestavar-keys-button", w.keys);
        web::set_page_text("kestavar-fit", w.fit);
    }
    std::vector<web::PageLanguage> items{{"", w.original_words, false}};
    for (const kestavar::Language& l : kestavar::languages())
        items.push_back({l.tag, l.own_name, l.right_to_left});
    web::set_language_menu("kestavar-language", w.language_menu, items, w.language);
}

} // namespace

int main() {
    static auto browser = web::make_browser_services();
    sys::set_services(browser.get());
    // Only a language the program knows: anything else in a link opens the page as usual.
    kestavar::choose_language(web::page_choice("language"));
    hand_words_to_page();
    static auto fonts = web::make_page_fonts();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    // A teacher's link: ?phase=100&point=40,-20&months=40&language=de.
    const kestavar::Options link = kestavar::parse_link(web::page_query());
    if (!link.problem.empty()) web::show_page_note(link.problem);
    static kestavar::MoonWindow window;
    window.open_with(link.opening);
    web::set_link_source([] { return kestavar::link_query(window.now_as_opening()); });
    // A choice in the window's own menu is the page's too: the page opens
    // again in it, the window kept, as a choice in the page's menu does.
    kestavar::set_language_memory(
        {nullptr, [](const std::string& tag) {
             web::page_language_chosen(tag, kestavar::link_query(window.now_as_opening()));
         }});
    web::run(window);
    return 0;
}
