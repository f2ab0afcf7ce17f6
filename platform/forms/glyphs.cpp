// Faces and glyphs with stb_truetype; runs the embedded fonts cannot draw
// (characters they lack, right-to-left paragraphs) from the platform.

#include "platform/forms/glyphs.h"

#include "platform/forms/font_fallback.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include <stb_truetype.h>

namespace forms::text::detail {

struct Face {
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, line_gap = 0; // font units

    // The face at byte `offset` of `data`; by default the file's first.
    explicit Face(std::span<const std::uint8_t> data, int offset = -1) {
        if (data.empty()) return;
        const unsigned char* bytes = data.data();
        if (offset < 0) offset = stbtt_GetFontOffsetForIndex(bytes, 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes, offset)) return;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
        ok = true;
    }
};

namespace {

// Past this size a label is a mistake, not a design; capping keeps one glyph's
// coverage buffer small.
constexpr int kMaxPixelSize = 512;
// A font's place in the list is a byte of the glyph cache's key.
constexpr std::size_t kMaxFonts = 256;

char lower_case(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower_case(x) == lower_case(y);
           });
}

// The fonts the program handed over, each loaded once; a font's place in the
// list is its id in the caches below.
struct Installed {
    EmbeddedFont font;
    std::unique_ptr<Face> face;
};

std::vector<Installed>& installed() {
    static std::vector<Installed> fonts;
    return fonts;
}

// The font `name` asks for: the one of that name, else the first; none when
// the program handed over no fonts.
std::size_t font_named(std::string_view name) {
    const std::vector<Installed>& fonts = installed();
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (same_name(fonts[i].font.name, name)) return i;
    return 0;
}

// Sizes are points at 96 dpi, as the program's layout was made for.
int pixel_size(double points) {
    if (!std::isfinite(points) || points <= 0) return 1;
    const double px = std::nearbyint(points * 96.0 / 72.0);
    return int(std::clamp(px, 1.0, double(kMaxPixelSize)));
}

} // namespace

// Only under the cache mutex: set_fonts() may replace the faces.
Style style_for(const Font& font) {
    Style s;
    if (installed().empty()) return s;
    const std::size_t id = font_named(font.Name);
    const Installed& chosen = installed()[id];
    if (!chosen.face->ok) return s;
    s.id = std::uint8_t(id);
    s.heavy = chosen.font.heavy;
    s.face = chosen.face.get();
    s.px = pixel_size(font.Size);
    // A heavy face is bold already; only the others are thickened.
    s.embolden = font.Bold && !s.heavy;
    s.scale = stbtt_ScaleForMappingEmToPixels(&s.face->info, float(s.px));
    const Face& f = *s.face;
    s.line_height = std::max(1, int(std::lround((f.ascent - f.descent + f.line_gap) * s.scale)));
    s.baseline = int(std::lround(f.ascent * s.scale));
    return s;
}

// A run as big as this is a caption gone wrong; it is not drawn.
constexpr int kMaxRunPixels = 1 << 22;

Glyph GlyphCache::rasterise(const Style& s, char32_t cp) {
    Glyph g;
    g.face = s.face;
    g.scale = s.scale;
    g.index = stbtt_FindGlyphIndex(&s.face->info, int(cp));
    // Never the face's box for a missing character: the run that holds it
    // is drawn by the platform, or not at all.
    if (g.index == 0) return g;
    const stbtt_fontinfo* info = &g.face->info;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, g.index, &advance, &bearing);
    g.advance = advance * g.scale;

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, g.index, g.scale, g.scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return g;
    std::vector<std::uint8_t> cover(std::size_t(w) * h);
    stbtt_MakeGlyphBitmap(info, cover.data(), w, h, w, g.scale, g.scale, g.index);

    g.x0 = x0;
    g.y0 = y0;
    g.width = w;
    g.height = h;
    if (!s.embolden) {
        g.coverage = std::move(cover);
        return g;
    }
    // Synthetic bold: the glyph smeared one pixel to the right.
    g.width = w + 1;
    g.advance += 1;
    g.coverage.assign(std::size_t(g.width) * h, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = cover.data() + std::size_t(y) * w;
        std::uint8_t* dst = g.coverage.data() + std::size_t(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            const std::uint8_t here = x < w ? src[x] : 0;
            const std::uint8_t left = x > 0 ? src[x - 1] : 0;
            dst[x] = std::max(here, left);
        }
    }
    return g;
}

// A heavy face asks the platform for a bold one.
Glyph GlyphCache::draw_run(const Style& s, std::u32string_view text, bool right_to_left) {
    Glyph g;
    FontFallback* fallback = font_fallback();
    if (fallback == nullptr) return g;
    RunImage image = fallback->draw_run(text, {s.px, s.heavy, right_to_left});
    // What comes back from outside is checked before it is painted.
    if (!std::isfinite(image.advance) || std::fabs(image.advance) > float(kMaxRunPixels)) return g;
    g.advance = std::max(0.0f, image.advance);
    const bool sized =
        image.width > 0 && image.height > 0 && image.width <= kMaxRunPixels / image.height &&
        image.coverage.size() == std::size_t(image.width) * image.height &&
        std::abs(image.left) <= kMaxRunPixels && std::abs(image.top) <= kMaxRunPixels;
    if (!sized) return g;
    g.x0 = image.left;
    g.y0 = image.top;
    g.width = image.width;
    g.height = image.height;
    g.coverage = std::move(image.coverage);
    return g;
}

float kerning(const Glyph* previous, const Glyph& g) {
    if (previous == nullptr || previous->face != g.face || g.face == nullptr) return 0;
    return stbtt_GetGlyphKernAdvance(&g.face->info, previous->index, g.index) * g.scale;
}

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

GlyphCache& cache() {
    static GlyphCache c;
    return c;
}

bool install_fonts(std::vector<EmbeddedFont> fonts) {
    if (fonts.size() > kMaxFonts) fonts.resize(kMaxFonts);
    std::vector<Installed>& now = installed();
    const bool same =
        fonts.size() == now.size() &&
        std::equal(fonts.begin(), fonts.end(), now.begin(),
                   [](const EmbeddedFont& a, const Installed& b) {
                       return a.name == b.font.name && a.data.data() == b.font.data.data() &&
                              a.data.size() == b.font.data.size() && a.heavy == b.font.heavy;
                   });
    if (same) return false;
    // Glyphs point into the faces they were made with.
    cache().clear();
    now.clear();
    for (EmbeddedFont& font : fonts) {
        auto face = std::make_unique<Face>(font.data);
        now.push_back({std::move(font), std::move(face)});
    }
    return true;
}

} // namespace forms::text::detail
