#include "platform/forms/font_fallback.h"

#include <atomic>

namespace forms::text {
namespace {

std::atomic<FontFallback*> g_fallback{nullptr};
std::atomic<std::uint64_t> g_generation{0};

} // namespace

void set_font_fallback(FontFallback* fallback) {
    g_fallback.store(fallback);
    g_generation.fetch_add(1);
}

FontFallback* font_fallback() {
    return g_fallback.load();
}

std::uint64_t font_fallback_generation() {
    return g_generation.load();
}

// The letters of the right-to-left scripts; their digits, decimal and
// thousands separators and vowel marks are left out: those take the direction
// of the text around them, so "51٫75" stays a number in a Latin caption.
bool is_right_to_left(char32_t cp) {
    if (cp >= 0x0590 && cp <= 0x05FF) // Hebrew: its points are marks
        return cp == 0x05BE || cp == 0x05C0 || cp == 0x05C3 || cp == 0x05C6 || cp >= 0x05D0;
    if (cp >= 0x0600 && cp <= 0x06FF) { // Arabic
        if (cp <= 0x0605 || (cp >= 0x0660 && cp <= 0x066C) || (cp >= 0x06F0 && cp <= 0x06F9))
            return false; // numbers and their separators
        if ((cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||
            (cp >= 0x06D6 && cp <= 0x06E4) || (cp >= 0x06E7 && cp <= 0x06ED))
            return false; // marks on a letter
        return true;
    }
    return (cp >= 0x0700 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFE) || (cp >= 0x10800 && cp <= 0x10FFF) ||
           (cp >= 0x1E800 && cp <= 0x1EFFF);
}

} // namespace forms::text
