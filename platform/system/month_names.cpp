#include "platform/system/month_names.h"

#include "platform/unicode/utf8.h"

namespace month_names {

char32_t to_upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // Latin-1: à..þ, but not ÷; ÿ has its capital in Latin Extended-A.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: capital and small letters alternate, in two runs.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 1) ? c - 1 : c;
    if (c == 0x131) return U'I'; // dotless i
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 0) ? c - 1 : c;
    // Greek, with the accented vowels that open some month names.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    // Cyrillic: а..я, and ѐ..џ.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    // Armenian.
    if (c >= 0x561 && c <= 0x586) return c - 0x30;
    return c;
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::string shown(int month, std::string_view raw) {
    std::string name = display_name(raw);
    return name.empty() ? std::string(english(month)) : name;
}

std::string display_name(std::string_view raw) {
    while (!raw.empty() && is_space(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && is_space(raw.back())) raw.remove_suffix(1);
    if (raw.empty()) return {};
    std::size_t length = 0;
    const char32_t first = unicode::decode_utf8(raw, length);
    // Broken UTF-8 is passed on untouched; so is a real U+FFFD, which has no case.
    if (first == unicode::kReplacementCharacter) return std::string(raw);
    return unicode::encode_utf8(to_upper(first)) + std::string(raw.substr(length));
}

} // namespace month_names
