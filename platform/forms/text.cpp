// Label text with stb_truetype and the two embedded fonts; a character that
// neither has is drawn from a font of the system when one has it
// (font_fallback.h). Glyphs are rasterised once per (font, pixel size, code
// point) and kept, because every composite paints every visible label again.

#include "platform/forms/text.h"

#include "assets/fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text_shaping.h"
#include "platform/forms/text_utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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

enum class FaceId : std::uint8_t { Regular = 0, Black = 1 };

const Face& face(FaceId id) {
    static const Face regular(assets::font_regular());
    static const Face black(assets::font_black());
    return id == FaceId::Black ? black : regular;
}

bool names_black(const std::string& name) {
    constexpr std::string_view black = "arial black";
    if (name.size() != black.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
        if (c != black[i]) return false;
    }
    return true;
}

// Sizes are points at 96 dpi, as the program's layout was made for.
int pixel_size(double points) {
    if (!std::isfinite(points) || points <= 0) return 1;
    const double px = std::nearbyint(points * 96.0 / 72.0);
    return int(std::clamp(px, 1.0, double(kMaxPixelSize)));
}

// One font at one size, with everything a layout needs.
struct Style {
    FaceId id = FaceId::Regular;
    const Face* face = nullptr;
    int px = 1;
    bool embolden = false;
    float scale = 0;
    int line_height = 0;
    int baseline = 0; // from the top of a line
};

Style style_for(const Font& font) {
    Style s;
    s.id = names_black(font.Name) ? FaceId::Black : FaceId::Regular;
    s.face = &face(s.id);
    s.px = pixel_size(font.Size);
    // The heavy face is already black; only the regular one is thickened.
    s.embolden = font.Bold && s.id == FaceId::Regular;
    if (!s.face->ok) return s;
    s.scale = stbtt_ScaleForMappingEmToPixels(&s.face->info, float(s.px));
    const Face& f = *s.face;
    s.line_height = std::max(1, int(std::lround((f.ascent - f.descent + f.line_gap) * s.scale)));
    s.baseline = int(std::lround(f.ascent * s.scale));
    return s;
}

struct Glyph {
    const Face* face = nullptr; // the font it comes from: kerning pairs stay within one
    int index = 0;              // 0: no font has it, and the face's "missing" box is drawn
    float scale = 0;            // the face's pixels per font unit
    float advance = 0;          // pixels
    int x0 = 0, y0 = 0; // bitmap's top-left from the pen on the baseline
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height, row-major
};

// Faces of the system's fonts, loaded as characters need them, and the answer
// for each character asked about (none included, so a missing one is asked once).
class SystemFaces {
  public:
    const Face* for_code_point(char32_t cp, bool bold) {
        const std::uint64_t key = (std::uint64_t(cp) << 1) | std::uint64_t(bold);
        auto known = m_answers.find(key);
        if (known != m_answers.end()) return known->second;
        const Face* face = nullptr;
        if (FontFallback* fallback = font_fallback()) {
            std::optional<SystemFont> font = fallback->font_for(cp, bold);
            if (font && font->data && !font->data->empty()) face = load(*font);
        }
        if (face != nullptr && stbtt_FindGlyphIndex(&face->info, int(cp)) == 0) face = nullptr;
        if (m_answers.size() >= kMaxAnswers) m_answers.clear();
        m_answers.emplace(key, face);
        return face;
    }

    void clear() {
        m_answers.clear();
        m_faces.clear();
    }

  private:
    static constexpr std::size_t kMaxAnswers = 4096;

    struct Loaded {
        std::shared_ptr<const std::vector<std::uint8_t>> data; // the face points into it
        std::unique_ptr<Face> face;
    };

    const Face* load(const SystemFont& font) {
        auto it = m_faces.find(font.key);
        if (it != m_faces.end()) return it->second.face->ok ? it->second.face.get() : nullptr;
        Loaded loaded{font.data, nullptr};
        const unsigned char* bytes = font.data->data();
        const int offset = font.data->size() > std::size_t(INT32_MAX)
                               ? -1
                               : stbtt_GetFontOffsetForIndex(bytes, std::max(0, font.index));
        loaded.face = std::make_unique<Face>(
            offset < 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(*font.data),
            offset);
        const Face* face = loaded.face->ok ? loaded.face.get() : nullptr;
        m_faces.emplace(font.key, std::move(loaded));
        return face;
    }

    std::map<std::string, Loaded> m_faces;
    std::unordered_map<std::uint64_t, const Face*> m_answers;
};

SystemFaces& system_faces() {
    static SystemFaces faces;
    return faces;
}

class GlyphCache {
  public:
    const Glyph& get(const Style& s, char32_t cp) {
        const std::uint64_t key = (std::uint64_t(s.id) << 40) | (std::uint64_t(s.embolden) << 39) |
                                  (std::uint64_t(s.px) << 24) | std::uint64_t(cp & 0xFFFFFF);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end()) return it->second;
        return m_glyphs.emplace(key, rasterise(s, cp)).first->second;
    }

    // Only between layouts, like trim().
    void clear() { m_glyphs.clear(); }

    // Only between layouts: a layout holds pointers into the cache.
    // Returns whether it dropped the glyphs.
    bool trim() {
        if (m_glyphs.size() <= kMaxCachedGlyphs) return false;
        m_glyphs.clear();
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
        if (g.index == 0) {
            // The heavy face asks for a bold one.
            if (const Face* other = system_faces().for_code_point(cp, s.id == FaceId::Black)) {
                g.face = other;
                g.scale = stbtt_ScaleForMappingEmToPixels(&other->info, float(s.px));
                g.index = stbtt_FindGlyphIndex(&other->info, int(cp));
            }
        }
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

    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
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

// Lays the code points [begin, end) out on one line.
Line place(const Style& s, const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    Line line;
    float pen = 0;
    const Glyph* previous = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t cp = cps[i] == U'\t' ? U' ' : cps[i];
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
// characters so that every line holds at least one.
void wrap_paragraph(const Style& s, const std::vector<char32_t>& cps, std::size_t begin,
                    std::size_t end, float wrap, std::vector<Line>& out) {
    std::size_t start = begin;
    while (true) {
        std::size_t last_space = end; // a space after visible text on this line
        bool seen_text = false;
        std::size_t overflow = end;
        float pen = 0;
        const Glyph* previous = nullptr;
        for (std::size_t j = start; j < end; ++j) {
            const char32_t cp = cps[j] == U'\t' ? U' ' : cps[j];
            if (is_invisible(cp)) continue;
            const Glyph& g = cache().get(s, cp);
            const float right = pen + kerning(previous, g) + g.advance;
            if (is_space(cp)) {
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
        }
        if (overflow == end) {
            out.push_back(place(s, cps, start, end));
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
        out.push_back(place(s, cps, start, line_end));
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
        key += char('0' + int(s.id));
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
        system_faces().clear();
        return;
    }
    if (cache().trim()) layouts().clear();
}

const std::vector<Line>& lay_out(const Style& s, std::string_view utf8, int wrap_width_px) {
    return layouts().get(s, utf8, wrap_width_px);
}

// Each line of the caption as it is seen (text_shaping.h), line breaks kept.
std::vector<char32_t> in_visual_order(const std::vector<char32_t>& cps) {
    std::vector<char32_t> out;
    out.reserve(cps.size());
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != U'\n' && cps[i] != U'\r') continue;
        const std::vector<char32_t> line =
            visual_line(std::span<const char32_t>(cps).subspan(begin, i - begin));
        out.insert(out.end(), line.begin(), line.end());
        if (i < cps.size()) out.push_back(cps[i]);
        begin = i + 1;
    }
    return out;
}

// Decodes and lays out the whole caption: hard breaks at CR, LF or CR LF.
std::vector<Line> lay_out_afresh(const Style& s, std::string_view utf8, int wrap_width_px) {
    std::vector<char32_t> cps;
    cps.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        cps.push_back(decode_utf8(utf8, pos));
    if (std::any_of(cps.begin(), cps.end(), is_right_to_left)) cps = in_visual_order(cps);

    std::vector<Line> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        const bool at_end = i == cps.size();
        if (!at_end && cps[i] != U'\n' && cps[i] != U'\r') continue;
        if (wrap_width_px > 0)
            wrap_paragraph(s, cps, begin, i, float(wrap_width_px), lines);
        else
            lines.push_back(place(s, cps, begin, i));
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

Size measure(const Font& font, std::string_view utf8, int wrap_width_px) {
    const Style s = style_for(font);
    if (!s.face->ok) return {};
    std::lock_guard lock(cache_mutex());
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
    const Style s = style_for(font);
    if (!s.face->ok) return;
    std::lock_guard lock(cache_mutex());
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
    const Style s = style_for(font);
    if (!s.face->ok) return false;
    std::lock_guard lock(cache_mutex());
    trim_caches();
    // The characters as they are drawn: Arabic letters in their joined forms.
    std::vector<char32_t> cps;
    for (std::size_t pos = 0; pos < utf8.size();)
        cps.push_back(decode_utf8(utf8, pos));
    if (std::any_of(cps.begin(), cps.end(), is_right_to_left)) cps = in_visual_order(cps);
    for (char32_t cp : cps) {
        if (cp == U'\n' || cp == U'\r' || cp == U'\t' || is_invisible(cp)) continue;
        if (cache().get(s, cp).index == 0) return false;
    }
    return true;
}

} // namespace forms::text
