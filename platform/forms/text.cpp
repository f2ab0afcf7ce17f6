// Label text with stb_truetype and the fonts the program handed over
// (set_fonts); text that they cannot draw (characters they lack, right-to-left
// paragraphs) goes to the platform a run at a time (font_fallback.h). Glyphs
// are rasterised once per (font, pixel size, code point) and runs once per
// (pixel size, text), and kept, because every composite paints every visible
// label again.

#include "platform/forms/text.h"

#include "platform/forms/font_fallback.h"
#include "platform/unicode/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

namespace forms::text {
namespace {

// Past this size a label is a mistake, not a design; capping keeps one glyph's
// coverage buffer small.
constexpr int kMaxPixelSize = 512;
// The program shows a few dozen distinct glyphs; the cap only guards against
// captions that walk through thousands of code points.
constexpr std::size_t kMaxCachedGlyphs = 4096;
// A font's place in the list is a byte of the glyph cache's key.
constexpr std::size_t kMaxFonts = 256;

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

char lower_case(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return lower_case(x) == lower_case(y); });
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

struct Glyph {
    const Face* face = nullptr; // the font it comes from (none: a run the platform drew)
    int index = 0;              // 0: the face lacks the character, and nothing is drawn
    float scale = 0;            // the face's pixels per font unit
    float advance = 0;          // pixels
    int x0 = 0, y0 = 0; // bitmap's top-left from the pen on the baseline
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height, row-major
};

// A run as big as this is a caption gone wrong; it is not drawn.
constexpr int kMaxRunPixels = 1 << 22;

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
    [[gnu::noinline]] static Glyph rasterise(const Style& s, char32_t cp) {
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
    [[gnu::noinline]] static Glyph draw_run(const Style& s, std::u32string_view text,
                                            bool right_to_left) {
        Glyph g;
        FontFallback* fallback = font_fallback();
        if (fallback == nullptr) return g;
        RunImage image = fallback->draw_run(text, {s.px, s.heavy, right_to_left});
        // What comes back from outside is checked before it is painted.
        if (!std::isfinite(image.advance) || std::fabs(image.advance) > float(kMaxRunPixels))
            return g;
        g.advance = std::max(0.0f, image.advance);
        const bool sized = image.width > 0 && image.height > 0 &&
                           image.width <= kMaxRunPixels / image.height &&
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

    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<std::u32string, Glyph> m_runs;
};

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

GlyphCache& cache() {
    static GlyphCache c;
    return c;
}

struct Placed {
    const Glyph* glyph;
    float x; // pen position from the line's start
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
};

bool is_space(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}
// Control characters and the invisible format marks (direction marks, joiners,
// the byte order mark) have nothing to show; line breaks are handled before.
bool is_invisible(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
}

// The kerning between two neighbours, when both come from the same face.
float kerning(const Glyph* previous, const Glyph& g) {
    if (previous == nullptr || previous->face != g.face || g.face == nullptr) return 0;
    return stbtt_GetGlyphKernAdvance(&g.face->info, previous->index, g.index) * g.scale;
}

// Letters the embedded fonts are made for: a run of other text does not reach
// across them.
bool is_embedded_letter(char32_t cp) {
    return (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F);
}

// Marks that sit on the character before them, and the joiners that steer
// its shape: they stay in that character's run.
bool is_mark(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200C || cp == 0x200D;
}

// Whether a paragraph reads from right to left: its first letter decides.
bool starts_right_to_left(std::span<const char32_t> paragraph) {
    for (char32_t cp : paragraph) {
        if (is_right_to_left(cp)) return true;
        const bool neutral = cp < 0xC0 || (cp >= 0x2000 && cp <= 0x2BFF) ||
                             (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFE00 && cp <= 0xFE6F) ||
                             (cp >= 0xFF00 && cp <= 0xFF20) || is_mark(cp);
        if (is_embedded_letter(cp) || !neutral) return false;
    }
    return false;
}

// A caption's code points, and the runs in it that the platform draws.
struct Text {
    std::vector<char32_t> cps;
    std::vector<std::size_t> run_end;  // at the first character of a run: its end; else 0
    std::vector<std::uint8_t> run_rtl; // there: whether its paragraph reads right to left
};

// Marks the runs of one paragraph [begin, end). A paragraph with
// right-to-left letters is one run, ordered by the platform as a whole.
// Otherwise a run goes from a character the embedded face lacks to the last
// such character that follows with no letter of the embedded fonts between
// ("月 2月" is one run), and keeps the marks after it.
void mark_runs(const Style& s, Text& t, std::size_t begin, std::size_t end) {
    const std::span<const char32_t> paragraph(t.cps.data() + begin, end - begin);
    if (std::any_of(paragraph.begin(), paragraph.end(), is_right_to_left)) {
        t.run_end[begin] = end;
        t.run_rtl[begin] = starts_right_to_left(paragraph);
        return;
    }
    const auto lacking = [&](std::size_t i) {
        const char32_t cp = t.cps[i];
        return cp != U'\t' && !is_invisible(cp) && cache().get(s, cp).index == 0;
    };
    for (std::size_t k = begin; k < end;) {
        if (!lacking(k)) {
            ++k;
            continue;
        }
        std::size_t last = k;
        for (std::size_t j = k + 1; j < end && !is_embedded_letter(t.cps[j]); ++j)
            if (lacking(j)) last = j;
        std::size_t after = last + 1;
        while (after < end && is_mark(t.cps[after]))
            ++after;
        t.run_end[k] = after;
        k = after;
    }
}

// The run starting at `i` as the platform gets it: no control characters.
std::u32string run_text(const Text& t, std::size_t i, std::size_t end) {
    std::u32string text;
    for (; i < end; ++i) {
        const char32_t cp = t.cps[i];
        if (cp == U'\t')
            text += U' ';
        else if (cp >= 0x20 && cp != 0x7F)
            text += cp;
    }
    return text;
}

const Glyph& run_glyph(const Style& s, const Text& t, std::size_t i, std::size_t end) {
    return cache().run(s, run_text(t, i, std::min(t.run_end[i], end)), t.run_rtl[i] != 0);
}

// Lays the code points [begin, end) out on one line.
Line place(const Style& s, const Text& t, std::size_t begin, std::size_t end) {
    Line line;
    float pen = 0;
    const Glyph* previous = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        if (t.run_end[i] != 0) {
            const Glyph& g = run_glyph(s, t, i, end);
            line.glyphs.push_back({&g, pen});
            pen += g.advance;
            previous = &g;
            i = t.run_end[i] - 1;
            continue;
        }
        const char32_t cp = t.cps[i] == U'\t' ? U' ' : t.cps[i];
        if (is_invisible(cp)) continue;
        const Glyph& g = cache().get(s, cp);
        pen += kerning(previous, g);
        line.glyphs.push_back({&g, pen});
        pen += g.advance;
        previous = &g;
    }
    line.width = std::max(0.0f, pen);
    return line;
}

// Splits one paragraph (no hard breaks) into lines no wider than `wrap`,
// breaking after spaces; a word that cannot fit alone is broken between
// characters so that every line holds at least one. A run is never broken.
void wrap_paragraph(const Style& s, const Text& t, std::size_t begin, std::size_t end, float wrap,
                    std::vector<Line>& out) {
    const std::vector<char32_t>& cps = t.cps;
    std::size_t start = begin;
    while (true) {
        std::size_t last_space = end; // a space after visible text on this line
        bool seen_text = false;
        std::size_t overflow = end;
        float pen = 0;
        const Glyph* previous = nullptr;
        for (std::size_t j = start; j < end; ++j) {
            const bool in_run = t.run_end[j] != 0;
            const char32_t cp = cps[j] == U'\t' ? U' ' : cps[j];
            if (!in_run && is_invisible(cp)) continue;
            const Glyph& g = in_run ? run_glyph(s, t, j, end) : cache().get(s, cp);
            const float right = pen + kerning(previous, g) + g.advance;
            if (!in_run && is_space(cp)) {
                if (seen_text) last_space = j;
            } else {
                if (right > wrap + 0.001f && j > start) {
                    overflow = j;
                    break;
                }
                seen_text = true;
            }
            pen = right;
            previous = &g;
            if (in_run) j = t.run_end[j] - 1;
        }
        if (overflow == end) {
            out.push_back(place(s, t, start, end));
            return;
        }
        std::size_t line_end = overflow, next = overflow;
        if (last_space != end) {
            line_end = last_space;
            while (line_end > start && is_space(cps[line_end - 1]))
                --line_end;
            next = last_space + 1;
            while (next < end && is_space(cps[next]))
                ++next;
        }
        out.push_back(place(s, t, start, line_end));
        if (next >= end) return;
        start = next;
    }
}

std::vector<Line> lay_out_afresh(const Style& s, std::string_view utf8, int wrap_width_px);

// The same captions are painted at every composite, so their layouts are kept.
// A layout points into the glyph cache: both are dropped together.
class LayoutCache {
  public:
    const std::vector<Line>& get(const Style& s, std::string_view utf8, int wrap_width_px) {
        std::string key;
        key.reserve(utf8.size() + 16);
        key += std::to_string(s.id);
        key += '.';
        key += s.embolden ? 'b' : 'n';
        key += std::to_string(s.px);
        key += '/';
        key += std::to_string(wrap_width_px);
        key += '/';
        key.append(utf8);
        auto it = m_layouts.find(key);
        if (it != m_layouts.end()) return it->second;
        if (m_layouts.size() >= kMaxLayouts) m_layouts.clear();
        return m_layouts.emplace(std::move(key), lay_out_afresh(s, utf8, wrap_width_px))
            .first->second;
    }
    void clear() { m_layouts.clear(); }

  private:
    static constexpr std::size_t kMaxLayouts = 512;
    std::unordered_map<std::string, std::vector<Line>> m_layouts;
};

LayoutCache& layouts() {
    static LayoutCache c;
    return c;
}

// Drops the layouts with the glyphs they point to, when the glyph cache is
// full or another fallback for missing characters has been installed.
void trim_caches() {
    static std::uint64_t fallback_seen = 0;
    const std::uint64_t fallback_now = font_fallback_generation();
    if (fallback_now != fallback_seen) {
        fallback_seen = fallback_now;
        cache().clear();
        layouts().clear();
        return;
    }
    if (cache().trim()) layouts().clear();
}

const std::vector<Line>& lay_out(const Style& s, std::string_view utf8, int wrap_width_px) {
    return layouts().get(s, utf8, wrap_width_px);
}

// Decodes the caption and marks its runs, paragraph by paragraph.
Text text_of(const Style& s, std::string_view utf8) {
    Text t;
    t.cps.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        t.cps.push_back(unicode::decode_utf8(utf8, pos));
    t.run_end.assign(t.cps.size(), 0);
    t.run_rtl.assign(t.cps.size(), 0);
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= t.cps.size(); ++i) {
        if (i < t.cps.size() && t.cps[i] != U'\n' && t.cps[i] != U'\r') continue;
        if (i > begin) mark_runs(s, t, begin, i);
        begin = i + 1;
    }
    return t;
}

// Decodes and lays out the whole caption: hard breaks at CR, LF or CR LF.
std::vector<Line> lay_out_afresh(const Style& s, std::string_view utf8, int wrap_width_px) {
    const Text t = text_of(s, utf8);
    const std::vector<char32_t>& cps = t.cps;
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        const bool at_end = i == cps.size();
        if (!at_end && cps[i] != U'\n' && cps[i] != U'\r') continue;
        if (wrap_width_px > 0)
            wrap_paragraph(s, t, begin, i, float(wrap_width_px), lines);
        else
            lines.push_back(place(s, t, begin, i));
        if (!at_end && cps[i] == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') ++i;
        begin = i + 1;
    }
    return lines;
}

int whole_width(float width) {
    return int(std::ceil(width - 0.001f));
}

std::uint32_t blend_channel(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha) {
    return (src * alpha + dst * (255 - alpha) + 127) / 255;
}

COLORREF blend(COLORREF dst, COLORREF src, std::uint32_t alpha) {
    if (alpha >= 255) return src & 0x00FFFFFF;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = blend_channel((dst >> shift) & 0xFF, (src >> shift) & 0xFF, alpha);
        out |= c << shift;
    }
    return out;
}

// Kept out of line so the fuzz build can leave its pixel loop uninstrumented.
[[gnu::noinline]] void paint_glyph(gfx::Bitmap& target, const gfx::IntRect& clip, const Glyph& g,
                                   int left, int top, COLORREF colour) {
    const gfx::IntRect area =
        gfx::IntRect{left, top, left + g.width, top + g.height}.intersected(clip);
    if (area.empty()) return;
    // The target's rows are taken once and stepped through: asking for each
    // row would check, every time, whether its pixels are shared.
    COLORREF* row = target.row(area.top);
    for (int y = area.top; y < area.bottom; ++y, row += target.width()) {
        const std::uint8_t* cover = g.coverage.data() + std::size_t(y - top) * g.width - left;
        for (int x = area.left; x < area.right; ++x) {
            if (const std::uint8_t a = cover[x]) row[x] = blend(row[x], colour, a);
        }
    }
}

} // namespace

void set_fonts(std::vector<EmbeddedFont> fonts) {
    if (fonts.size() > kMaxFonts) fonts.resize(kMaxFonts);
    std::lock_guard lock(cache_mutex());
    std::vector<Installed>& now = installed();
    const bool same =
        fonts.size() == now.size() &&
        std::equal(fonts.begin(), fonts.end(), now.begin(), [](const EmbeddedFont& a, const Installed& b) {
            return a.name == b.font.name && a.data.data() == b.font.data.data() &&
                   a.data.size() == b.font.data.size() && a.heavy == b.font.heavy;
        });
    if (same) return;
    // Glyphs and layouts point into the faces they were made with.
    cache().clear();
    layouts().clear();
    now.clear();
    for (EmbeddedFont& font : fonts) {
        auto face = std::make_unique<Face>(font.data);
        now.push_back({std::move(font), std::move(face)});
    }
}

Size measure(const Font& font, std::string_view utf8, int wrap_width_px) {
    std::lock_guard lock(cache_mutex());
    const Style s = style_for(font);
    if (s.face == nullptr) return {};
    trim_caches();
    const std::vector<Line>& lines = lay_out(s, utf8, wrap_width_px);
    float widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    return {whole_width(widest), int(lines.size()) * s.line_height};
}

void draw(gfx::Bitmap& target, const gfx::IntRect& clip, const gfx::IntRect& box, const Font& font,
          std::string_view utf8, COLORREF colour, Alignment alignment, bool word_wrap) {
    const gfx::IntRect visible = clip.intersected(box).intersected(target.rect());
    if (visible.empty() || utf8.empty()) return;
    std::lock_guard lock(cache_mutex());
    const Style s = style_for(font);
    if (s.face == nullptr) return;
    trim_caches();
    const std::vector<Line>& lines = lay_out(s, utf8, word_wrap ? std::max(1, box.width()) : 0);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = box.top + int(i) * s.line_height;
        if (top >= visible.bottom) break;
        if (top + s.line_height <= visible.top) continue;
        const Line& line = lines[i];
        const int spare = box.width() - whole_width(line.width);
        int left = box.left;
        if (alignment == Alignment::Center)
            left += int(std::floor(spare / 2.0));
        else if (alignment == Alignment::Right)
            left += spare;
        const int baseline = top + s.baseline;
        for (const Placed& p : line.glyphs) {
            const Glyph& g = *p.glyph;
            if (g.coverage.empty()) continue;
            const int pen = left + int(std::lround(p.x));
            paint_glyph(target, visible, g, pen + g.x0, baseline + g.y0, colour);
        }
    }
}

bool can_show(const Font& font, std::string_view utf8) {
    std::lock_guard lock(cache_mutex());
    const Style s = style_for(font);
    if (s.face == nullptr) return false;
    trim_caches();
    const Text t = text_of(s, utf8);
    FontFallback* fallback = font_fallback();
    for (std::size_t i = 0; i < t.cps.size(); ++i) {
        if (t.run_end[i] == 0) continue;
        for (char32_t cp : run_text(t, i, t.run_end[i])) {
            if (cp == U' ' || is_invisible(cp)) continue;
            if (fallback == nullptr || !fallback->has_glyph(cp)) return false;
        }
        i = t.run_end[i] - 1;
    }
    return true;
}

} // namespace forms::text
