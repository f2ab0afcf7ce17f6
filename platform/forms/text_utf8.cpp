/*
 * Decodes one code point by letting the lead byte fix the sequence length and the range of the
 * next byte, so malformed sequences are refused before a value is assembled.
 */
#include "platform/forms/text_utf8.h"

namespace forms::text {

char32_t decode_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Read without a bounds check, so `pos` must be below `s.size()` on entry.
    const unsigned char lead = byte(pos);
    ++pos;
    if (lead < 0x80) return lead;

    int continuation = 0;
    char32_t cp = 0;
    char32_t lower = 0x80, upper = 0xBF; // allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0; // overlong
        if (lead == 0xED) upper = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lower = 0x90; // overlong
        if (lead == 0xF4) upper = 0x8F; // beyond U+10FFFF
    } else {
        return kReplacementCharacter;
    }

    for (int i = 0; i < continuation; ++i) {
        if (pos >= s.size()) return kReplacementCharacter;
        const unsigned char b = byte(pos);
        if (b < lower || b > upper)
            return kReplacementCharacter; // the offending byte starts the next character
        // For E2 82 AC, `cp` goes 0x02, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
        // Only the first continuation byte has a narrowed range; without this reset E0 A0 80 would
        // fail at its last byte.
        lower = 0x80;
        upper = 0xBF;
    }
    return cp;
}

} // namespace forms::text
