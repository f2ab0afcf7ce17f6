#pragma once
// UTF-8, decoded and encoded in one place for every part of the platform: the
// labels' text and the month names from the locale. Text comes from code and
// from the system, so a broken byte costs one replacement character, never a
// crash.

#include <cstddef>
#include <string>
#include <string_view>

namespace unicode {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it. An
// invalid or truncated sequence (overlong forms, surrogates and values past
// U+10FFFF included) yields U+FFFD and consumes its longest valid prefix (at
// least one byte), so decoding always makes progress.
inline char32_t decode_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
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
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
        lower = 0x80;
        upper = 0xBF;
    }
    return cp;
}

// The UTF-8 bytes of a code point up to U+10FFFF.
inline std::string encode_utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace unicode
