/*
 * Hands the program's words to the page's script as C strings and flags, and reads a kept choice
 * back. Each setter makes its call directly and keeps no state here, so the order of calls is the
 * caller's.
 */
#include "platform/web/page_words.h"

extern "C" {
int kestavar_page_choice(const char* name, char* out, int size);
void kestavar_page_language(const char* tag, int right_to_left);
void kestavar_page_text(const char* id, const char* text, int as_label);
void kestavar_page_data(const char* id, const char* name, const char* text);
void kestavar_language_menu(const char* id, const char* label, const char* chosen);
void kestavar_language_item(const char* id, const char* tag, const char* name, int right_to_left);
void kestavar_page_language_chosen(const char* tag, const char* state);
}

namespace web {

std::string page_choice(const char* name) {
    // The answer is read up to its first zero byte, so at most 63 bytes of it fit; a result of
    // zero or less counts as no choice.
    char out[64] = {};
    if (kestavar_page_choice(name, out, int(sizeof out)) <= 0) return {};
    return out;
}

void set_page_language(const std::string& tag, bool right_to_left) {
    kestavar_page_language(tag.c_str(), right_to_left ? 1 : 0);
}

void set_page_text(const char* id, const std::string& text) {
    kestavar_page_text(id, text.c_str(), 0);
}

void set_page_label(const char* id, const std::string& text) {
    kestavar_page_text(id, text.c_str(), 1);
}

void set_page_note_word(const char* id, const char* name, const std::string& text) {
    kestavar_page_data(id, name, text.c_str());
}

void set_language_menu(const char* id, const std::string& label,
                       const std::vector<PageLanguage>& items, const std::string& chosen) {
    // The items go over one by one before the call that carries the label and the chosen tag; an
    // empty list still makes that last call.
    for (const PageLanguage& item : items)
        kestavar_language_item(id, item.tag.c_str(), item.name.c_str(), item.right_to_left ? 1 : 0);
    kestavar_language_menu(id, label.c_str(), chosen.c_str());
}

void page_language_chosen(const std::string& tag, const std::string& state) {
    kestavar_page_language_chosen(tag.c_str(), state.c_str());
}

} // namespace web
