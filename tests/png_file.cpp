/*
 * Unpacks PNG bytes, taken from memory or from a file read whole, into a bitmap and a separate
 * alpha plane.
 */
#include "tests/png_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace png_file {

std::optional<Picture> decode(std::span<const std::uint8_t> png) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (png.empty() || png.size() > std::size_t(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, so the loop can step four bytes per
    // pixel.
    stbi_uc* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
    if (!rgba) return std::nullopt;
    Picture out{gfx::Bitmap(w, h), std::vector<std::uint8_t>(std::size_t(w) * h)};
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With w = 140, pixel (3, 2) starts at byte (2 * 140 + 3) * 4 = 1132.
            const stbi_uc* p = rgba + (std::size_t(y) * w + x) * 4;
            out.pixels.set_pixel(x, y, gfx::RGB(p[0], p[1], p[2]));
            out.alpha[std::size_t(y) * w + x] = p[3];
            opaque &= p[3] == 255;
        }
    stbi_image_free(rgba);
    if (opaque) out.alpha.clear();
    return out;
}

std::optional<Picture> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    return decode(data);
}

} // namespace png_file
