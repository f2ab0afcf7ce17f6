#pragma once
// The program's pictures, built into the binary.

#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace assets {

enum class Id {
    IconLarge,  // 103 x 100, alpha
    IconSmall,  // 32 x 32, alpha
    DarkDisc,   // 140 x 140
    BrightDisc, // 140 x 140
    WorldSmall, // 360 x 180
    WorldLarge, // 2160 x 1080
    PolarBear,  // 103 x 103, transparent ground
    Children,   // 71 x 60
    Camel,      // 42 x 60
    Giraffe,    // 45 x 60
    Kangaroo,   // 60 x 60
    Lighthouse, // 61 x 60
    Penguin,    // 105 x 124, transparent ground
    ArrowUp,    // 74 x 67, transparent ground
    ArrowDown,  // 74 x 67, transparent ground
};
constexpr int kCount = 15;

struct Decoded {
    gfx::Bitmap pixels; // 0x00BBGGRR
    std::vector<std::uint8_t>
        alpha; // empty when the picture is opaque; else 0 or 255 (icons: 0..255)
};

// The picture as embedded, converted from its PNG file when the program is
// built: runs of its colours (the maps), each pixel's index into its colours
// (the discs), or its plain pixels.
// Neither needs a PNG decoder in the program.
std::span<const std::uint8_t> encoded(Id id);
// Decodes any of them; malformed data, or any other, gives an empty picture.
Decoded decode(std::span<const std::uint8_t> data);
// Decodes the embedded picture. Never fails for the embedded data, which it
// reads where it lies, without checking its runs or indices again first.
Decoded load(Id id);

} // namespace assets
