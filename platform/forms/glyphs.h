#pragma once
// The fonts the program handed over and the glyphs drawn from them, for the
// text layout (text.cpp): which face and size a Font means, each glyph
// rasterised once per (font, pixel size, code point), and each run of text the
// fonts cannot draw drawn once by the platform (font_fallback.h) per (pixel
// size, text), and kept. Everything here is used under cache_mutex():
// set_fonts may replace the faces.

#include "platform/forms/text.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace forms::text::detail {

struct Face; // a font file's face, as stb_truetype reads it

// One font at one size, with everything a layout needs.
struct Style {
    std::uint8_t id = 0; // the font's place in installed()
    bool heavy = false;
    const Face* face = nullptr; // nullptr: no fonts, nothing to draw
    int px = 1;
    bool embolden = false;
    float scale = 0;
    int line_height = 0;
    int baseline = 0; // from the top of a line
};

// Only under the cache mutex: set_fonts() may replace the faces.
Style style_for(const Font& font);

struct Glyph {
    const Face* face = nullptr; // the font it comes from (none: a run the platform drew)
    int index = 0;              // 0: the face lacks the character, and nothing is drawn
    float scale = 0;            // the face's pixels per font unit
    float advance = 0;          // pixels
    int x0 = 0, y0 = 0;         // bitmap's top-left from the pen on the baseline
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height, row-major
};

// The kerning between two neighbours, when both come from the same face.
float kerning(const Glyph* previous, const Glyph& g);

// The program shows a few dozen distinct glyphs; the cap only guards against
// captions that walk through thousands of code points.
constexpr std::size_t kMaxCachedGlyphs = 4096;

class GlyphCache {
  public:
    const Glyph& get(const Style& s, char32_t cp) {
        const std::uint64_t key = (std::uint64_t(s.id) << 40) | (std::uint64_t(s.embolden) << 39) |
                                  (std::uint64_t(s.px) << 24) | std::uint64_t(cp & 0xFFFFFF);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end()) return it->second;
        return m_glyphs.emplace(key, rasterise(s, cp)).first->second;
    }

    // A run of text the embedded fonts cannot draw, as the platform draws it.
    const Glyph& run(const Style& s, std::u32string_view text, bool right_to_left) {
        std::u32string key;
        key.reserve(text.size() + 2);
        key += char32_t((std::uint32_t(s.px) << 2) | (std::uint32_t(s.heavy) << 1) |
                        std::uint32_t(right_to_left));
        key += U'/';
        key.append(text);
        auto it = m_runs.find(key);
        if (it != m_runs.end()) return it->second;
        return m_runs.emplace(std::move(key), draw_run(s, text, right_to_left)).first->second;
    }

    // Only between layouts, like trim().
    void clear() {
        m_glyphs.clear();
        m_runs.clear();
    }

    // Only between layouts: a layout holds pointers into the cache.
    // Returns whether it dropped the glyphs.
    bool trim() {
        if (m_glyphs.size() + m_runs.size() <= kMaxCachedGlyphs) return false;
        clear();
        return true;
    }

  private:
    // Kept out of the lookup above, which runs for every character drawn: in a
    // web page the lookup is then cheap to compile a second time, for speed.
    [[gnu::noinline]] static Glyph rasterise(const Style& s, char32_t cp);
    // A heavy face asks the platform for a bold one.
    [[gnu::noinline]] static Glyph draw_run(const Style& s, std::u32string_view text,
                                            bool right_to_left);

    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<std::u32string, Glyph> m_runs;
};

std::mutex& cache_mutex();
GlyphCache& cache();

// Makes `fonts` the fonts text is drawn in, dropping the glyphs of those
// before; false, with nothing changed, when they are the ones installed.
bool install_fonts(std::vector<EmbeddedFont> fonts);

} // namespace forms::text::detail
