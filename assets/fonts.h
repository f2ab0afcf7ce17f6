#pragma once
// The embedded fonts (TrueType), by role: the text of every label is drawn
// with one of these, so the same caption gives the same pixels everywhere.

#include <cstdint>
#include <span>

namespace assets {

std::span<const std::uint8_t> font_regular(); // stands for "Arial"
std::span<const std::uint8_t> font_black();   // stands for "Arial Black"

} // namespace assets
