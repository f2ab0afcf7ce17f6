// Runs of text drawn by the browser, handed over as coverage.

#include "platform/forms/font_fallback.h"
#include "platform/web/web_fonts.h"

#include <cstdint>

extern "C" {
int kestavar_text_has_glyph(int cp);
int kestavar_text_draw_run(const char32_t* chars, int length, int px, int bold, int rtl, int* box);
void kestavar_text_take_coverage(std::uint8_t* out, int size);
}

namespace web {
namespace {

// The largest run mask taken from the page, as the text layer allows.
constexpr int kMaxRunPixels = 1 << 22;

class PageFonts final : public forms::text::FontFallback {
  public:
    bool has_glyph(char32_t cp) override {
        // The range is checked before the cast, so a value past U+10FFFF never reaches the page as
        // a negative int.
        return cp <= 0x10FFFF && kestavar_text_has_glyph(int(cp)) != 0;
    }

    forms::text::RunImage draw_run(std::u32string_view run,
                                   const forms::text::RunStyle& style) override {
        forms::text::RunImage image;
        // Filled by the page: left, top, width, height, then the advance in 64ths of a pixel, so
        // 640 becomes 10.0.
        int box[5] = {};
        if (run.empty() ||
            kestavar_text_draw_run(run.data(), int(run.size()), style.pixel_size, style.bold,
                                   style.right_to_left, box) == 0)
            return image;
        const int width = box[2], height = box[3];
        image.advance = float(box[4]) / 64.0f;
        // Dividing avoids the overflow width * height could have: at height 1024 the widest mask
        // is 4096. The advance is already set, so a run with no pixels still takes up its room.
        if (width <= 0 || height <= 0 || width > kMaxRunPixels / height) {
            // The take call is made even when the mask is refused, with no buffer to fill.
            kestavar_text_take_coverage(nullptr, 0);
            return image;
        }
        image.left = box[0];
        image.top = box[1];
        image.width = width;
        image.height = height;
        // One byte per pixel; the limit above keeps the size within the int passed on.
        image.coverage.resize(std::size_t(width) * height);
        kestavar_text_take_coverage(image.coverage.data(), int(image.coverage.size()));
        return image;
    }
};

} // namespace

std::unique_ptr<forms::text::FontFallback> make_page_fonts() {
    return std::make_unique<PageFonts>();
}

} // namespace web
