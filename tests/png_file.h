#pragma once
// PNG files read back in tests: what the headless window saved, and the
// pictures the program is built from. The program itself decodes no PNG.

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace png_file {

struct Picture {
    gfx::Bitmap pixels;              // 0x00BBGGRR
    std::vector<std::uint8_t> alpha; // empty when every pixel is opaque
};

// Nothing when the data is not a PNG that stb_image reads.
std::optional<Picture> decode(std::span<const std::uint8_t> png);
// Nothing when the file cannot be read or is no PNG.
std::optional<Picture> read(const std::string& path);

} // namespace png_file
