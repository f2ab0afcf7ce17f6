#include "assets/assets.h"

#include <stb_image.h>

#include <cstdlib>

#define KESTAVAR_ASSETS(X)                                                                         \
    X(IconLarge, icon_large)                                                                       \
    X(IconSmall, icon_small)                                                                       \
    X(DarkDisc, dark_disc)                                                                         \
    X(BrightDisc, bright_disc)                                                                     \
    X(WorldSmall, world_small)                                                                     \
    X(WorldLarge, world_large)                                                                     \
    X(PolarBear, polar_bear)                                                                       \
    X(Children, children)                                                                          \
    X(Camel, camel)                                                                                \
    X(Giraffe, giraffe)                                                                            \
    X(Kangaroo, kangaroo)                                                                          \
    X(Lighthouse, lighthouse)                                                                      \
    X(Penguin, penguin)                                                                            \
    X(ArrowUp, arrow_up)                                                                           \
    X(ArrowDown, arrow_down)

namespace embedded {
#define DECLARE(id, file)                                                                          \
    extern const std::uint8_t asset_##file[];                                                      \
    extern const std::size_t asset_##file##_size;
KESTAVAR_ASSETS(DECLARE)
#undef DECLARE
} // namespace embedded

namespace assets {

std::span<const std::uint8_t> encoded(Id id) {
    switch (id) {
#define CASE(id, file)                                                                             \
    case Id::id:                                                                                   \
        return {embedded::asset_##file, embedded::asset_##file##_size};
        KESTAVAR_ASSETS(CASE)
#undef CASE
    }
    return {};
}

Decoded load(Id id) {
    auto data = encoded(id);
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &channels, 4);
    Decoded out;
    if (!rgba) return out; // embedded data is checked by the tests; this only guards
    out.pixels = gfx::Bitmap(w, h);
    bool any_transparent = false;
    std::vector<std::uint8_t> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = rgba + (std::size_t(y) * w + x) * 4;
            out.pixels.set_pixel(x, y, gfx::RGB(p[0], p[1], p[2]));
            alpha[std::size_t(y) * w + x] = p[3];
            any_transparent |= p[3] != 255;
        }
    }
    stbi_image_free(rgba);
    if (any_transparent) out.alpha = std::move(alpha);
    return out;
}

} // namespace assets
