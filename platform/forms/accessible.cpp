// A control's words live beside the window table rather than in the control,
// so that only the controls a screen reader reaches carry any.

#include "platform/forms/accessible.h"

#include <map>

namespace forms {

namespace {

struct Words {
    std::string name, text, help;
};

std::map<HWND, Words>& table() {
    static std::map<HWND, Words> words;
    return words;
}

AccessibilityListener* g_listener = nullptr;

// The words of `control`, made on first use; nullptr for a handle that names
// nothing. Handles are never given out twice, so the words of closed windows
// are dropped on the way.
Words* words_of(HWND control) {
    if (!control_of(control)) return nullptr;
    std::erase_if(table(), [](const auto& entry) { return !control_of(entry.first); });
    return &table()[control];
}

void set(HWND control, std::string Words::*field, std::string value) {
    Words* words = words_of(control);
    if (!words) return;
    // Told even when the words stay: what they describe may have changed
    // beside them (a slider's value between two words of the same per cent).
    words->*field = std::move(value);
    if (g_listener) g_listener->described(control);
}

const std::string& get(HWND control, std::string Words::*field) {
    static const std::string kNone;
    const auto it = table().find(control);
    return it != table().end() && control_of(control) ? it->second.*field : kNone;
}

} // namespace

void SetAccessibleName(HWND control, std::string name) {
    set(control, &Words::name, std::move(name));
}

void SetAccessibleText(HWND control, std::string text) {
    set(control, &Words::text, std::move(text));
}

const std::string& AccessibleName(HWND control) {
    return get(control, &Words::name);
}
const std::string& AccessibleText(HWND control) {
    return get(control, &Words::text);
}

void SetAccessibleHelp(HWND control, std::string help) {
    set(control, &Words::help, std::move(help));
}
const std::string& AccessibleHelp(HWND control) {
    return get(control, &Words::help);
}

namespace {
std::string g_language;
} // namespace

void SetAccessibleLanguage(std::string language) {
    g_language = std::move(language);
}
const std::string& AccessibleLanguage() {
    return g_language;
}

void Announce(const std::string& text, Announcement when) {
    if (g_listener && !text.empty()) g_listener->announced(text, when);
}

void SetAccessibilityListener(AccessibilityListener* listener) {
    g_listener = listener;
}
AccessibilityListener* accessibility_listener() {
    return g_listener;
}

} // namespace forms
