/*
 * Packs a picture's colours and its separate alpha values into one array, row by row from the top,
 * and returns an empty image when there is nothing to copy.
 */
#include "platform/forms/icon.h"

namespace forms {

IconPixels icon_pixels(const Picture& icon) {
    IconPixels image;
    if (!icon || icon->pixels.empty()) return image;
    const gfx::Bitmap& pixels = icon->pixels;
    image.width = pixels.width();
    image.height = pixels.height();
    // Alpha of any other length is ignored and every pixel becomes opaque, which keeps the index
    // below in bounds.
    const bool has_alpha = icon->alpha.size() == std::size_t(image.width) * image.height;
    image.argb.reserve(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const gfx::COLORREF c = pixels.pixel(x, y);
            const std::uint32_t a =
                has_alpha ? icon->alpha[std::size_t(y) * image.width + x] : 255u;
            // Alpha 255 with red 1, green 2, blue 3 gives 0xFF010203.
            image.argb.push_back(a << 24 | std::uint32_t(gfx::GetRValue(c)) << 16 |
                                 std::uint32_t(gfx::GetGValue(c)) << 8 |
                                 std::uint32_t(gfx::GetBValue(c)));
        }
    return image;
}

} // namespace forms
