// Label text: paragraphs split into runs, laid out in lines (wrapped where
// asked) and drawn, from the glyphs of the fonts the program handed over
// (glyphs.h). Layouts are kept per (font, text, wrap width), because every
// composite paints every visible label again.

#include "platform/forms/text.h"

#include "platform/forms/font_fallback.h"
#include "platform/forms/glyphs.h"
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

namespace forms::text {
namespace {

using namespace detail;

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

// Whether a paragraph reads from right to left: its first letter decides,
// or a right-to-left mark before it (U+200F, which a right-to-left window
// puts before a line that starts with a Latin word: "F11 ...").
bool starts_right_to_left(std::span<const char32_t> paragraph) {
    for (char32_t cp : paragraph) {
        if (is_right_to_left(cp) || cp == 0x200F) return true;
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

// Each channel is (src * alpha + dst * (255 - alpha) + 127) / 255. Red and blue
// are worked out together, each in 16 bits of one word: neither sum exceeds
// 255 * 255 + 127, so nothing carries from one into the other. For any x up to
// that, x / 255 is (x + 1 + (x >> 8)) >> 8 (checked for every x), which takes
// no division and works on both halves at once.
COLORREF blend(COLORREF dst, COLORREF src, std::uint32_t alpha) {
    if (alpha >= 255) return src & 0x00FFFFFF;
    const std::uint32_t keep = 255 - alpha;
    const std::uint32_t red_blue =
        (src & 0x00FF00FF) * alpha + (dst & 0x00FF00FF) * keep + 0x007F007F;
    const std::uint32_t green = ((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * keep + 127;
    return (((red_blue + 0x00010001 + ((red_blue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF) |
           (((green + 1 + (green >> 8)) >> 8) << 8);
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
    std::lock_guard lock(cache_mutex());
    // Layouts point into the faces they were made with.
    if (install_fonts(std::move(fonts))) layouts().clear();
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
