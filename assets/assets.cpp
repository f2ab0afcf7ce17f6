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
    // One pass over the whole picture (the large map is 2.3 million pixels, and
    // in the browser this pass is part of the wait for the first frame).
    const std::size_t count = std::size_t(w) * h;
    gfx::COLORREF* pixels = out.pixels.row(0);
    std::vector<std::uint8_t> alpha(count);
    std::uint8_t opaque = 255;
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + i * 4;
        pixels[i] = gfx::RGB(p[0], p[1], p[2]);
        alpha[i] = p[3];
        opaque &= p[3];
    }
    const bool any_transparent = opaque != 255;
    stbi_image_free(rgba);
    if (any_transparent) out.alpha = std::move(alpha);
    return out;
}

} // namespace assets
