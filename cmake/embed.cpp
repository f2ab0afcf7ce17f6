// Writes a C++ source file that holds the bytes of a file as an array.
//
// usage: embed [--runs | --indices | --pixels | --font] <input> <output.cpp> <symbol>
//
// With --runs the input is a PNG picture of a few flat opaque colours, stored
// instead as runs of palette colours; with --indices a PNG picture of at most
// 256 opaque colours that seldom repeat along a row (a photograph) is stored
// as each pixel's palette index; with --pixels a PNG picture is stored as its
// plain pixels (assets/assets.cpp gives the three layouts). Each decodes in a
// fraction of the time a PNG takes, which matters for a web page's start: the
// PNG decoder is a large function that the browser compiles a second time,
// for speed, while the page starts, once it has run for a while.
//
// With --font the input is a TrueType font, stored with only what stb_truetype
// reads to draw and space its characters (see to_font): the same glyphs,
// metrics and kerning in well under half the bytes, which the web page
// downloads and hands to the browser's WebAssembly compiler as it starts.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The picture's pixels as R, G, B, A bytes; null (with a word on standard
// error) when it cannot be read or is too large for the layouts' 16-bit sizes.
stbi_uc* read_png(const std::vector<unsigned char>& png, int& w, int& h, const char* name) {
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
    if (!rgba) {
        std::fprintf(stderr, "embed: %s is not a picture stb_image reads\n", name);
        return nullptr;
    }
    if (w > 0xFFFF || h > 0xFFFF) {
        std::fprintf(stderr, "embed: %s is larger than 65535 pixels across\n", name);
        stbi_image_free(rgba);
        return nullptr;
    }
    return rgba;
}

void put_size(std::vector<unsigned char>& out, int w, int h) {
    out.push_back((unsigned char)(w & 0xFF));
    out.push_back((unsigned char)(w >> 8));
    out.push_back((unsigned char)(h & 0xFF));
    out.push_back((unsigned char)(h >> 8));
}

bool to_pixels(const std::vector<unsigned char>& png, std::vector<unsigned char>& out,
               const char* name) {
    int w = 0, h = 0;
    stbi_uc* rgba = read_png(png, w, h, name);
    if (!rgba) return false;
    const std::size_t count = std::size_t(w) * h;
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i)
        opaque &= rgba[i * 4 + 3] == 255;
    out = {'K', 'P', 'I', 'X'};
    put_size(out, w, h);
    out.push_back(opaque ? 0 : 1);
    for (std::size_t i = 0; i < count; ++i)
        out.insert(out.end(), rgba + i * 4, rgba + i * 4 + 3);
    if (!opaque)
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(rgba[i * 4 + 3]);
    stbi_image_free(rgba);
    return true;
}

// The picture's palette (0x00RRGGBB each) and each pixel's index into it;
// false for a picture with transparency or more than 256 colours.
bool to_palette(const std::vector<unsigned char>& png, int& w, int& h,
                std::vector<std::uint32_t>& palette, std::vector<unsigned char>& index,
                const char* name) {
    stbi_uc* rgba = read_png(png, w, h, name);
    if (!rgba) return false;
    index.assign(std::size_t(w) * h, 0);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        if (p[3] != 255) {
            std::fprintf(stderr,
                         "embed: %s has transparent pixels; a palette holds opaque pictures\n",
                         name);
            stbi_image_free(rgba);
            return false;
        }
        const std::uint32_t colour = (std::uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
        std::size_t k = 0;
        while (k < palette.size() && palette[k] != colour)
            ++k;
        if (k == palette.size()) {
            if (palette.size() == 256) {
                std::fprintf(stderr, "embed: %s has more than 256 colours\n", name);
                stbi_image_free(rgba);
                return false;
            }
            palette.push_back(colour);
        }
        index[i] = (unsigned char)k;
    }
    stbi_image_free(rgba);
    return true;
}

// The magic, the size, the number of colours less one and the palette, as
// both layouts of palette colours begin.
void put_palette_header(std::vector<unsigned char>& out, const char (&magic)[5], int w, int h,
                        const std::vector<std::uint32_t>& palette) {
    out.assign(magic, magic + 4);
    put_size(out, w, h);
    out.push_back((unsigned char)(palette.size() - 1));
    for (std::uint32_t c : palette) {
        out.push_back((unsigned char)(c >> 16));
        out.push_back((unsigned char)(c >> 8));
        out.push_back((unsigned char)c);
    }
}

bool to_indices(const std::vector<unsigned char>& png, std::vector<unsigned char>& out,
                const char* name) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> palette;
    std::vector<unsigned char> index;
    if (!to_palette(png, w, h, palette, index, name)) return false;
    put_palette_header(out, "KIDX", w, h, palette);
    out.insert(out.end(), index.begin(), index.end());
    return true;
}

bool to_runs(const std::vector<unsigned char>& png, std::vector<unsigned char>& out,
             const char* name) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> palette;
    std::vector<unsigned char> index;
    if (!to_palette(png, w, h, palette, index, name)) return false;
    put_palette_header(out, "KRUN", w, h, palette);
    for (std::size_t i = 0; i < index.size();) {
        std::size_t j = i + 1;
        while (j < index.size() && index[j] == index[i])
            ++j;
        out.push_back(index[i]);
        for (std::uint64_t length = j - i;; length >>= 7) {
            if (length < 0x80) {
                out.push_back((unsigned char)length);
                break;
            }
            out.push_back((unsigned char)(0x80 | (length & 0x7F)));
        }
        i = j;
    }
    return true;
}

// ---- fonts ----------------------------------------------------------------
//
// stb_truetype draws a character from the font's cmap (the character's glyph),
// glyf and loca (its outline), hmtx and hhea (its advance, bearing and the
// line's metrics), head (units per em, the loca format) and maxp (the number of
// glyphs), and spaces two glyphs with the pair adjustments of GPOS, or of kern
// when the font has no GPOS. It reads nothing else: not the hinting programs
// (fpgm, prep, cvt and each glyph's instructions), names, PostScript names,
// substitutions, or the other kinds of positioning. Those are left out, and
// so are the outlines of glyphs no character reaches (only substitutions
// reach them); every glyph keeps its number, so hmtx and the pairs still
// name the same glyphs. In what is kept, a byte stb_truetype reads is the
// original's.

struct FontReader {
    const std::vector<unsigned char>& bytes;
    bool ok = true;
    unsigned u16(std::size_t at) {
        if (at + 2 > bytes.size()) return ok = false, 0;
        return unsigned(bytes[at]) << 8 | bytes[at + 1];
    }
    std::uint32_t u32(std::size_t at) { return std::uint32_t(u16(at)) << 16 | u16(at + 2); }
};

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
void set16(std::vector<unsigned char>& out, std::size_t at, unsigned v) {
    out[at] = (unsigned char)(v >> 8);
    out[at + 1] = (unsigned char)v;
}

// The byte ranges, [begin, end) of a table, that a reader looks at.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// What stb_truetype reads of a coverage or class table at `at` (formats 1 and
// 2; of any other, the format it rejects).
void mark_glyph_table(FontReader& r, std::size_t at, bool coverage, Ranges& read) {
    const unsigned format = r.u16(at);
    std::size_t end = at + 2;
    if (format == 1 && coverage) end = at + 4 + 2 * std::size_t(r.u16(at + 2));
    if (format == 1 && !coverage) end = at + 6 + 2 * std::size_t(r.u16(at + 4));
    if (format == 2) end = at + 4 + 6 * std::size_t(r.u16(at + 2));
    read.push_back({at, end});
}

// What stb_truetype reads of one pair adjustment subtable at `at`: its
// header, its coverage and, when it holds x advances alone (the one kind
// stb_truetype applies), its pairs or its classes and their records.
void mark_pair_subtable(FontReader& r, std::size_t at, Ranges& read) {
    read.push_back({at, at + 8});
    const unsigned format = r.u16(at);
    mark_glyph_table(r, at + r.u16(at + 2), true, read);
    if (r.u16(at + 4) != 4 || r.u16(at + 6) != 0) return;
    if (format == 1) {
        const unsigned sets = r.u16(at + 8);
        read.push_back({at + 8, at + 10 + 2 * std::size_t(sets)});
        for (unsigned i = 0; i < sets; ++i) {
            const std::size_t set = at + r.u16(at + 10 + 2 * i);
            read.push_back({set, set + 2 + 4 * std::size_t(r.u16(set))});
        }
    } else if (format == 2) {
        read.push_back({at + 8, at + 16});
        mark_glyph_table(r, at + r.u16(at + 8), false, read);
        mark_glyph_table(r, at + r.u16(at + 10), false, read);
        read.push_back({at + 16, at + 16 + 2 * std::size_t(r.u16(at + 12)) * r.u16(at + 14)});
    }
}

// GPOS with its pair adjustment lookups alone, in their order (stb_truetype
// takes the first pair it finds), each subtable copied whole with what it
// does not read cleared. An empty result when the offsets outgrow 16 bits.
std::vector<unsigned char> pair_adjustments(const std::vector<unsigned char>& gpos) {
    FontReader r{gpos};
    std::vector<unsigned char> out(gpos.begin(), gpos.begin() + std::min<std::size_t>(gpos.size(), 4));
    out.resize(10, 0);
    // A version stb_truetype does not read is as good as no pairs.
    if (r.u16(0) != 1 || r.u16(2) != 0) return out;
    set16(out, 8, 10);
    const std::size_t list = r.u16(8);
    std::vector<std::size_t> lookups;
    for (unsigned i = 0, n = r.u16(list); i < n; ++i) {
        const std::size_t lookup = list + r.u16(list + 2 + 2 * i);
        if (r.u16(lookup) == 2) lookups.push_back(lookup);
    }
    put16(out, unsigned(lookups.size()));
    out.resize(out.size() + 2 * lookups.size(), 0);
    for (std::size_t k = 0; k < lookups.size(); ++k) {
        const std::size_t lookup = lookups[k], start = out.size();
        if (start - 10 > 0xFFFF) return {};
        set16(out, 12 + 2 * k, unsigned(start - 10));
        const unsigned count = r.u16(lookup + 4);
        put16(out, 2);
        put16(out, r.u16(lookup + 2) & ~0x10u); // no mark filtering set follows
        put16(out, count);
        out.resize(out.size() + 2 * count, 0);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t subtable = lookup + r.u16(lookup + 6 + 2 * i);
            Ranges read;
            mark_pair_subtable(r, subtable, read);
            std::size_t end = subtable;
            for (const auto& [b, e] : read)
                end = std::max(end, e);
            if (end > gpos.size() || !r.ok) return {};
            const std::size_t at = out.size();
            if (at - start > 0xFFFF) return {};
            set16(out, start + 6 + 2 * i, unsigned(at - start));
            out.resize(at + (end - subtable), 0);
            for (const auto& [b, e] : read)
                std::copy(gpos.begin() + b, gpos.begin() + e, out.begin() + at + (b - subtable));
        }
    }
    return r.ok ? out : std::vector<unsigned char>{};
}

// A glyph's outline without its instructions; `components` gets the glyphs a
// composite glyph is made of.
std::vector<unsigned char> without_instructions(std::vector<unsigned char> glyph,
                                                std::vector<unsigned>& components, bool& ok) {
    FontReader r{glyph};
    std::vector<unsigned char> out;
    if (glyph.empty()) return out;
    const int contours = std::int16_t(r.u16(0));
    if (contours >= 0) {
        const std::size_t length_at = 10 + 2 * std::size_t(contours);
        const std::size_t length = r.u16(length_at);
        if (!r.ok || length_at + 2 + length > glyph.size()) return ok = false, out;
        out.assign(glyph.begin(), glyph.begin() + length_at);
        put16(out, 0);
        out.insert(out.end(), glyph.begin() + length_at + 2 + length, glyph.end());
        return out;
    }
    std::size_t at = 10;
    for (unsigned flags = 0x20; flags & 0x20;) {
        flags = r.u16(at);
        components.push_back(r.u16(at + 2));
        set16(glyph, at, flags & ~0x100u); // its instructions follow no more
        at += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
        if (!r.ok || at > glyph.size()) return ok = false, out;
    }
    glyph.resize(at);
    return glyph;
}

std::uint32_t table_sum(const std::vector<unsigned char>& t) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < t.size() ? t[i + k] : 0);
        sum += word;
    }
    return sum;
}

bool to_font(const std::vector<unsigned char>& ttf, std::vector<unsigned char>& out,
             const char* name) {
    FontReader r{ttf};
    stbtt_fontinfo info{};
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) != 0 ||
        !stbtt_InitFont(&info, ttf.data(), 0) || info.glyf == 0) {
        std::fprintf(stderr, "embed: %s is not a TrueType font stb_truetype reads\n", name);
        return false;
    }
    std::map<std::string, std::vector<unsigned char>> tables;
    for (unsigned i = 0, n = r.u16(4); i < n; ++i) {
        const std::size_t record = 12 + 16 * std::size_t(i);
        const std::string tag(ttf.begin() + record, ttf.begin() + record + 4);
        const std::size_t at = r.u32(record + 8), length = r.u32(record + 12);
        if (!r.ok || at + length > ttf.size()) {
            std::fprintf(stderr, "embed: %s has a table outside the file\n", name);
            return false;
        }
        tables[tag].assign(ttf.begin() + at, ttf.begin() + at + length);
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
        if (!tables.count(tag)) {
            std::fprintf(stderr, "embed: %s has no %s table\n", name, tag);
            return false;
        }

    // Every glyph a character maps to, as stb_truetype maps them, and the
    // glyphs those are made of.
    const unsigned glyphs = FontReader{tables["maxp"]}.u16(4);
    const bool long_offsets = FontReader{tables["head"]}.u16(50) != 0;
    FontReader loca{tables["loca"]};
    auto offset = [&](unsigned g) {
        return long_offsets ? std::size_t(loca.u32(4 * std::size_t(g)))
                            : 2 * std::size_t(loca.u16(2 * std::size_t(g)));
    };
    std::set<unsigned> reached;
    for (int cp = 0; cp <= 0x10FFFF; ++cp)
        reached.insert(unsigned(stbtt_FindGlyphIndex(&info, cp)));
    std::vector<std::vector<unsigned char>> outlines(glyphs);
    std::vector<unsigned> todo(reached.begin(), reached.end());
    bool ok = loca.ok;
    while (!todo.empty() && ok) {
        const unsigned g = todo.back();
        todo.pop_back();
        if (g >= glyphs) continue;
        const std::size_t begin = offset(g), end = offset(g + 1);
        if (begin > end || end > tables["glyf"].size()) {
            ok = false;
            break;
        }
        std::vector<unsigned char> glyph(tables["glyf"].begin() + begin, tables["glyf"].begin() + end);
        std::vector<unsigned> parts;
        outlines[g] = without_instructions(glyph, parts, ok);
        for (unsigned part : parts)
            if (reached.insert(part).second) todo.push_back(part);
    }
    if (!ok || !loca.ok) {
        std::fprintf(stderr, "embed: %s has a glyph stb_truetype cannot read\n", name);
        return false;
    }
    std::vector<unsigned char> glyf, new_loca;
    for (unsigned g = 0; g <= glyphs; ++g) {
        if (long_offsets)
            put32(new_loca, std::uint32_t(glyf.size()));
        else
            put16(new_loca, unsigned(glyf.size() / 2));
        if (g == glyphs) break;
        glyf.insert(glyf.end(), outlines[g].begin(), outlines[g].end());
        if (glyf.size() % 2) glyf.push_back(0);
    }
    tables["glyf"] = std::move(glyf);
    tables["loca"] = std::move(new_loca);

    std::map<std::string, std::vector<unsigned char>> kept;
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
        kept[tag] = std::move(tables[tag]);
    if (tables.count("GPOS")) {
        kept["GPOS"] = pair_adjustments(tables["GPOS"]);
        if (kept["GPOS"].empty()) kept["GPOS"] = std::move(tables["GPOS"]);
    } else if (tables.count("kern")) {
        kept["kern"] = std::move(tables["kern"]);
    }

    // The file: its directory (tags in order), then the tables, each on four bytes.
    set16(kept["head"], 8, 0);
    set16(kept["head"], 10, 0);
    const unsigned n = unsigned(kept.size());
    unsigned power = 1, log2 = 0;
    while (power * 2 <= n)
        power *= 2, ++log2;
    out.assign(ttf.begin(), ttf.begin() + 4);
    put16(out, n);
    put16(out, power * 16);
    put16(out, log2);
    put16(out, n * 16 - power * 16);
    std::size_t at = 12 + 16 * std::size_t(n);
    for (const auto& [tag, table] : kept) {
        out.insert(out.end(), tag.begin(), tag.end());
        put32(out, table_sum(table));
        put32(out, std::uint32_t(at));
        put32(out, std::uint32_t(table.size()));
        at += (table.size() + 3) & ~std::size_t(3);
    }
    std::size_t head_at = 0;
    for (const auto& [tag, table] : kept) {
        if (tag == "head") head_at = out.size();
        out.insert(out.end(), table.begin(), table.end());
        out.resize((out.size() + 3) & ~std::size_t(3), 0);
    }
    const std::uint32_t adjustment = 0xB1B0AFBAu - table_sum(out);
    out[head_at + 8] = (unsigned char)(adjustment >> 24);
    out[head_at + 9] = (unsigned char)(adjustment >> 16);
    out[head_at + 10] = (unsigned char)(adjustment >> 8);
    out[head_at + 11] = (unsigned char)adjustment;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool runs = argc == 5 && std::strcmp(argv[1], "--runs") == 0;
    const bool indices = argc == 5 && std::strcmp(argv[1], "--indices") == 0;
    const bool pixels = argc == 5 && std::strcmp(argv[1], "--pixels") == 0;
    const bool font = argc == 5 && std::strcmp(argv[1], "--font") == 0;
    if (argc != 4 && !runs && !indices && !pixels && !font) {
        std::fprintf(stderr, "usage: embed [--runs | --indices | --pixels | --font] <input> "
                             "<output.cpp> <symbol>\n");
        return 2;
    }
    const char* input = argv[argc - 3];
    const char* output = argv[argc - 2];
    const char* symbol = argv[argc - 1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", input);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (runs || indices || pixels || font) {
        std::vector<unsigned char> converted;
        if (!(runs      ? to_runs
              : indices ? to_indices
              : pixels  ? to_pixels
                        : to_font)(bytes, converted, input))
            return 1;
        bytes = std::move(converted);
    }
    std::FILE* out = std::fopen(output, "wb");
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", output);
        return 1;
    }
    std::fprintf(out, "#include <cstddef>\n#include <cstdint>\nnamespace embedded {\n");
    std::fprintf(out, "extern const std::uint8_t %s[];\nextern const std::size_t %s_size;\n",
                 symbol, symbol);
    std::fprintf(out, "alignas(16) const std::uint8_t %s[] = {", symbol);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", (i % 24 == 0) ? "\n" : "", unsigned(bytes[i]));
    if (bytes.empty()) std::fprintf(out, "0");
    std::fprintf(out, "\n};\nconst std::size_t %s_size = %zu;\n}\n", symbol, bytes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
