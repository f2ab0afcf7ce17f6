#include "platform/forms/font_fallback.h"

#include <atomic>

namespace forms::text {
namespace {

std::atomic<FontFallback*> g_fallback{nullptr};
std::atomic<std::uint64_t> g_generation{0};

} // namespace

void set_font_fallback(FontFallback* fallback) {
    g_fallback.store(fallback);
    g_generation.fetch_add(1);
}

FontFallback* font_fallback() {
    return g_fallback.load();
}

std::uint64_t font_fallback_generation() {
    return g_generation.load();
}

} // namespace forms::text
