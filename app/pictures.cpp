/*
 * Hands out pictures by asset id from a cache filled on demand.
 */
#include "app/pictures.h"

#include <array>

namespace kestavar {

forms::Picture picture(assets::Id id) {
    static std::array<forms::Picture, assets::kCount> cache;
    // A reference, so that the assignment below fills the cache itself.
    auto& slot = cache[std::size_t(id)];
    if (!slot) {
        auto decoded = assets::load(id);
        slot = forms::make_picture(std::move(decoded.pixels), std::move(decoded.alpha));
    }
    return slot;
}

} // namespace kestavar
