#pragma once
// The translations of po/*.po as the build embeds them (cmake/po_embed.py):
// for each language, its entries' context, msgid and msgstr.

#include <cstddef>
#include <span>

namespace kestavar {

struct Translation {
    const char* context; // nullptr: none
    const char* id;
    const char* text;
};

struct LanguageTranslations {
    const char* tag; // BCP 47, as the file is named
    const Translation* entries;
    std::size_t count;
};

std::span<const LanguageTranslations> embedded_translations();

} // namespace kestavar
