#pragma once
// UTF-8 decoding for label captions. Captions come from code and from the
// locale, so a broken byte must cost one replacement character, never a crash.

#include <cstddef>
#include <string_view>

namespace forms::text {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it. An
// invalid or truncated sequence yields U+FFFD and consumes its longest valid
// prefix (at least one byte), so decoding always makes progress.
char32_t decode_utf8(std::string_view s, std::size_t& pos);

} // namespace forms::text
