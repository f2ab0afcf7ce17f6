// Runs of text drawn with the machine's fonts: fontconfig finds a font that
// has the characters, FriBiDi puts the run's parts in the order they are read,
// HarfBuzz shapes each part (Arabic letters joined, Devanagari vowel signs
// and conjuncts in place, Thai marks stacked), and stb_truetype rasterises
// the glyphs HarfBuzz chose, as it does the embedded fonts'.

#include "platform/forms/font_fallback.h"
#include "platform/fonts_fc/system_fonts.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using forms::text::RunImage;
using forms::text::RunStyle;

// Files larger than this are not fonts we want to hold in memory.
constexpr std::streamoff kMaxFontFileBytes = 64 << 20;
// The answers about single characters kept; a caption that walks through
// thousands of code points only asks again.
constexpr std::size_t kMaxAnswers = 4096;
// A run longer than this is cut: no caption of the program comes near it.
constexpr std::size_t kMaxRunLength = 1024;

// The language of the locale the month names come from: "ja" for
// ja_JP.UTF-8, "zh-tw" for zh_TW; empty for C and POSIX.
std::string locale_language() {
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX") return {};
        for (char& c : locale) {
            if (c == '_') c = '-';
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        }
        return locale;
    }
    return {};
}

// Characters that no font needs to draw: the shaper steers by them (joiners,
// direction marks) or leaves them out.
bool is_default_ignorable(char32_t cp) {
    return cp == 0x00AD || cp == 0x034F || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
           (cp >= 0xFE00 && cp <= 0xFE0F);
}

// One face of a font file, ready for the shaper and the rasteriser.
struct Face {
    std::shared_ptr<const std::vector<std::uint8_t>> data; // both point into it
    stbtt_fontinfo info{};
    hb_font_t* font = nullptr;
    FcCharSet* charset = nullptr; // what fontconfig says the face has

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (font != nullptr) hb_font_destroy(font);
        if (charset != nullptr) FcCharSetDestroy(charset);
    }
    bool has(char32_t cp) const {
        return charset != nullptr ? FcCharSetHasChar(charset, FcChar32(cp)) != FcFalse
                                  : stbtt_FindGlyphIndex(&info, int(cp)) != 0;
    }
};

// A part of a run in one font and one direction, in the order it is written.
struct Part {
    std::size_t begin = 0, end = 0;
    const Face* face = nullptr;
    bool right_to_left = false;
};

class FontconfigText final : public forms::text::FontFallback {
  public:
    FontconfigText() : m_config(FcInitLoadConfigAndFonts()), m_language(locale_language()) {}
    ~FontconfigText() override {
        if (m_config != nullptr) FcConfigDestroy(m_config);
    }
    FontconfigText(const FontconfigText&) = delete;
    FontconfigText& operator=(const FontconfigText&) = delete;

    bool has_glyph(char32_t cp) override {
        if (cp > 0x10FFFF) return false;
        if (is_default_ignorable(cp)) return true;
        return face_for({&cp, 1}, false) != nullptr;
    }

    RunImage draw_run(std::u32string_view run, const RunStyle& style) override {
        RunImage image;
        if (m_config == nullptr || style.pixel_size <= 0) return image;
        // What no font has is left out, so that nothing shows as a box.
        std::u32string text;
        for (char32_t cp : run.substr(0, kMaxRunLength))
            if (cp <= 0x10FFFF && (is_default_ignorable(cp) || has_glyph(cp))) text += cp;
        if (text.empty()) return image;

        const std::vector<Part> parts = parts_in_reading_order(text, style);
        struct Placed {
            const Face* face;
            unsigned glyph;
            float x, y; // pixels from the pen's start on the baseline, y down
            float scale;
        };
        std::vector<Placed> glyphs;
        float pen = 0;
        hb_buffer_t* buffer = hb_buffer_create();
        for (const Part& part : parts) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                                int(text.size()), unsigned(part.begin),
                                int(part.end - part.begin));
            hb_buffer_set_direction(buffer, part.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            if (!m_language.empty())
                hb_buffer_set_language(buffer, hb_language_from_string(m_language.c_str(), -1));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(part.face->font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
            const float scale =
                stbtt_ScaleForMappingEmToPixels(&part.face->info, float(style.pixel_size));
            for (unsigned i = 0; i < count; ++i) {
                glyphs.push_back({part.face, info[i].codepoint, pen + position[i].x_offset * scale,
                                  -position[i].y_offset * scale, scale});
                pen += position[i].x_advance * scale;
            }
        }
        hb_buffer_destroy(buffer);

        // The glyphs' boxes, then their coverage in one mask; where two touch
        // (joined letters, a mark on its letter) the darker one counts.
        struct Box {
            int x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        int left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
        for (const Placed& g : glyphs) {
            const float fx = g.x - std::floor(g.x), fy = g.y - std::floor(g.y);
            Box b{};
            stbtt_GetGlyphBitmapBoxSubpixel(&g.face->info, int(g.glyph), g.scale, g.scale, fx, fy,
                                            &b.x0, &b.y0, &b.x1, &b.y1);
            const int ox = int(std::floor(g.x)), oy = int(std::floor(g.y));
            b = {b.x0 + ox, b.y0 + oy, b.x1 + ox, b.y1 + oy};
            boxes.push_back(b);
            if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
            if (!any) {
                left = b.x0, top = b.y0, right = b.x1, bottom = b.y1;
                any = true;
            }
            left = std::min(left, b.x0), top = std::min(top, b.y0);
            right = std::max(right, b.x1), bottom = std::max(bottom, b.y1);
        }
        image.advance = std::max(0.0f, pen);
        if (!any) return image;
        image.left = left, image.top = top;
        image.width = right - left, image.height = bottom - top;
        image.coverage.assign(std::size_t(image.width) * image.height, 0);
        std::vector<std::uint8_t> cover;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Placed& g = glyphs[i];
            const Box& b = boxes[i];
            const int w = b.x1 - b.x0, h = b.y1 - b.y0;
            if (w <= 0 || h <= 0) continue;
            cover.assign(std::size_t(w) * h, 0);
            stbtt_MakeGlyphBitmapSubpixel(&g.face->info, cover.data(), w, h, w, g.scale, g.scale,
                                          g.x - std::floor(g.x), g.y - std::floor(g.y),
                                          int(g.glyph));
            for (int y = 0; y < h; ++y) {
                std::uint8_t* row = image.coverage.data() +
                                    std::size_t(b.y0 - top + y) * image.width + (b.x0 - left);
                for (int x = 0; x < w; ++x)
                    row[x] = std::max(row[x], cover[std::size_t(y) * w + x]);
            }
        }
        return image;
    }

  private:
    // The run cut where the font or the direction changes, the parts put in
    // the order they are seen from left to right (FriBiDi's levels and
    // reordering). One font that has the whole run is used for all of it, so
    // that a word is never drawn in two fonts.
    std::vector<Part> parts_in_reading_order(const std::u32string& text, const RunStyle& style) {
        const auto n = FriBidiStrIndex(text.size());
        const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
        std::vector<FriBidiCharType> types(text.size());
        std::vector<FriBidiBracketType> brackets(text.size());
        std::vector<FriBidiLevel> levels(text.size(), 0);
        fribidi_get_bidi_types(chars, n, types.data());
        fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
        FriBidiParType direction = style.right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                                levels.data()) == 0)
            std::fill(levels.begin(), levels.end(), FriBidiLevel(style.right_to_left ? 1 : 0));
        std::vector<FriBidiStrIndex> order(text.size());
        for (FriBidiStrIndex i = 0; i < n; ++i)
            order[std::size_t(i)] = i;
        std::vector<FriBidiLevel> visual_levels = levels;
        if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction,
                                 visual_levels.data(), nullptr, order.data()) == 0) {
            for (FriBidiStrIndex i = 0; i < n; ++i)
                order[std::size_t(i)] = style.right_to_left ? n - 1 - i : i;
        }

        // Each character's font: the run's own when one has it all.
        std::vector<const Face*> faces(text.size(), nullptr);
        if (const Face* whole = face_for(text, style.bold)) {
            std::fill(faces.begin(), faces.end(), whole);
        } else {
            const Face* current = nullptr;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char32_t cp = text[i];
                if (current == nullptr || !(current->has(cp) || is_default_ignorable(cp)))
                    if (const Face* f = face_for({&cp, 1}, style.bold)) current = f;
                faces[i] = current;
            }
            // Ignorable characters before the first font take the first one found.
            const auto first = std::find_if(faces.begin(), faces.end(),
                                            [](const Face* f) { return f != nullptr; });
            if (first == faces.end()) return {};
            std::fill(faces.begin(), first, *first);
        }

        std::vector<Part> parts;
        std::vector<std::size_t> part_of(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool rtl = (levels[i] & 1) != 0;
            if (parts.empty() || parts.back().face != faces[i] || parts.back().right_to_left != rtl)
                parts.push_back({i, i, faces[i], rtl});
            parts.back().end = i + 1;
            part_of[i] = parts.size() - 1;
        }
        // A part's characters stand together in the visual order; the parts
        // come in the order their first character is met there.
        std::vector<Part> seen;
        std::vector<bool> taken(parts.size(), false);
        for (FriBidiStrIndex logical : order) {
            if (logical < 0 || logical >= n) continue;
            const std::size_t p = part_of[std::size_t(logical)];
            if (taken[p]) continue;
            taken[p] = true;
            seen.push_back(parts[p]);
        }
        return seen;
    }

    // A face that has every character of `text` that needs a glyph.
    const Face* face_for(std::u32string_view text, bool bold) {
        FcCharSet* wanted = FcCharSetCreate();
        if (wanted == nullptr) return nullptr;
        std::u32string key(1, bold ? U'b' : U'n');
        for (char32_t cp : text) {
            if (is_default_ignorable(cp) || cp > 0x10FFFF) continue;
            FcCharSetAddChar(wanted, FcChar32(cp));
            key += cp;
        }
        auto known = m_answers.find(key);
        if (known != m_answers.end()) {
            FcCharSetDestroy(wanted);
            return known->second;
        }
        const Face* face = FcCharSetCount(wanted) == 0 ? nullptr : find(wanted, bold);
        FcCharSetDestroy(wanted);
        if (m_answers.size() >= kMaxAnswers) m_answers.clear();
        m_answers.emplace(std::move(key), face);
        return face;
    }

    // The best font for the pattern that really has the characters.
    const Face* find(FcCharSet* wanted, bool bold) {
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr) return nullptr;
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (!m_language.empty())
            FcPatternAddString(pattern, FC_LANG,
                               reinterpret_cast<const FcChar8*>(m_language.c_str()));
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);

        const Face* found = nullptr;
        FcResult result = FcResultNoMatch;
        FcFontSet* fonts = FcFontSort(m_config, pattern, FcTrue, nullptr, &result);
        for (int i = 0; fonts != nullptr && i < fonts->nfont && found == nullptr; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetIsSubset(wanted, has))
                continue;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                continue;
            if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
            // The upper bits name a variable font's instance.
            found = load(reinterpret_cast<const char*>(file), index & 0xFFFF, has);
        }
        if (fonts != nullptr) FcFontSetDestroy(fonts);
        FcPatternDestroy(pattern);
        return found;
    }

    const Face* load(const std::string& path, int index, FcCharSet* charset) {
        const std::string key = path + '#' + std::to_string(index);
        auto known = m_faces.find(key);
        if (known != m_faces.end()) return known->second.get();
        std::unique_ptr<Face> face;
        if (auto data = read(path)) {
            const unsigned char* bytes = data->data();
            const int offset = stbtt_GetFontOffsetForIndex(bytes, index);
            auto f = std::make_unique<Face>();
            f->data = data;
            if (offset >= 0 && stbtt_InitFont(&f->info, bytes, offset)) {
                hb_blob_t* blob =
                    hb_blob_create(reinterpret_cast<const char*>(bytes), unsigned(data->size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
                hb_face_t* hb_face = hb_face_create(blob, unsigned(index));
                f->font = hb_font_create(hb_face); // in font units: its scale is the em
                hb_face_destroy(hb_face);
                hb_blob_destroy(blob);
                f->charset = FcCharSetCopy(charset);
                face = std::move(f);
            }
        }
        const Face* result = face.get();
        m_faces.emplace(key, std::move(face)); // a file that cannot be used is not tried again
        return result;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return nullptr;
        const std::streamoff size = in.tellg();
        if (size <= 0 || size > kMaxFontFileBytes) return nullptr;
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
        return bytes;
    }

    FcConfig* m_config;
    std::string m_language;
    std::map<std::string, std::unique_ptr<Face>> m_faces;
    std::unordered_map<std::u32string, const Face*> m_answers;
};

} // namespace

std::unique_ptr<forms::text::FontFallback> make_system_font_fallback() {
    return std::make_unique<FontconfigText>();
}
