#include "assets/assets.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#define KESTAVAR_ASSETS(X)                                                                         \
    X(IconLarge, icon_large)                                                                       \
    X(IconSmall, icon_small)                                                                       \
    X(DarkDisc, dark_disc)                                                                         \
    X(BrightDisc, bright_disc)                                                                     \
    X(WorldSmall, world_small)                                                                     \
    X(WorldLarge, world_large)                                                                     \
    X(PolarBear, polar_bear)                                                                       \
    X(Children, children)                                                                          \
    X(Camel, camel)                                                                                \
    X(Giraffe, giraffe)                                                                            \
    X(Kangaroo, kangaroo)                                                                          \
    X(Lighthouse, lighthouse)                                                                      \
    X(Penguin, penguin)                                                                            \
    X(ArrowUp, arrow_up)                                                                           \
    X(ArrowDown, arrow_down)

namespace embedded {
#define DECLARE(id, file)                                                                          \
    extern const std::uint8_t asset_##file[];                                                      \
    extern const std::size_t asset_##file##_size;
KESTAVAR_ASSETS(DECLARE)
#undef DECLARE
} // namespace embedded

namespace assets {

std::span<const std::uint8_t> encoded(Id id) {
    switch (id) {
#define CASE(id, file)                                                                             \
    case Id::id:                                                                                   \
        return {embedded::asset_##file, embedded::asset_##file##_size};
        KESTAVAR_ASSETS(CASE)
#undef CASE
    }
    return {};
}

namespace {

// Runs of palette colours, for pictures of at most 256 colours (the
// embedding tool writes them from the PNG at build time):
//   "KRUN"; width and height, 16 bits each, little-endian; the number of
//   colours less one, 8 bits; the colours as red, green, blue; then runs to the
//   end, row after row: a colour's index (8 bits) and a length (LEB128, at
//   least 1). The runs cover the picture exactly; anything else is refused.
constexpr std::uint8_t kRunsMagic[4] = {'K', 'R', 'U', 'N'};
constexpr std::size_t kMaxRunPixels = std::size_t(1) << 24;

bool starts_with_runs_magic(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, kRunsMagic);
}

// Reads one run at `pos`; false at the end or on a malformed run.
bool next_run(std::span<const std::uint8_t> data, std::size_t& pos, int colours,
              std::uint8_t& index, std::size_t& length) {
    // Most runs are shorter than 128 pixels: a colour and one byte of length.
    if (pos + 1 < data.size() && data[pos + 1] < 0x80) {
        index = data[pos];
        length = data[pos + 1];
        pos += 2;
        return index < colours && length > 0;
    }
    if (pos >= data.size()) return false;
    index = data[pos++];
    if (index >= colours) return false;
    length = 0;
    for (int shift = 0;; shift += 7) {
        if (pos >= data.size() || shift > 28) return false;
        const std::uint8_t b = data[pos++];
        length |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    return length > 0;
}

// Where the runs come from: data a caller hands over, checked and copied, or
// the program's own pictures, which the embedding tool wrote and which stay
// in the binary for as long as the program runs.
enum class Source { Given, Embedded };

// Makes rows from runs, in order, with a copy of them or the embedded ones.
class RunRows : public gfx::RowSource {
  public:
    RunRows(std::span<const std::uint8_t> runs, const gfx::COLORREF* palette, int colours,
            int width, Source source)
        : m_palette(palette, palette + colours), m_width(width) {
        if (source == Source::Given) {
            m_copy.assign(runs.begin(), runs.end());
            runs = m_copy;
        }
        m_runs = runs;
    }

    void next_row(gfx::COLORREF* out) override {
        // Where the runs stand is kept in locals while the row is written:
        // the bytes of the runs may be any memory as far as the compiler
        // knows, the row's pixels included, so members would be read again
        // after every pixel written.
        gfx::COLORREF* const end = out + m_width;
        const gfx::COLORREF* const palette = m_palette.data();
        const int colours = int(m_palette.size());
        std::size_t pos = m_pos, left = m_left;
        std::uint8_t index = m_index;
        while (out < end) {
            if (left == 0 && !next_run(m_runs, pos, colours, index, left)) {
                // Cannot happen (the runs cover the picture), but a row is
                // never left unwritten.
                std::fill(out, end, palette[0]);
                break;
            }
            const gfx::COLORREF colour = palette[index];
            const std::size_t room = std::size_t(end - out);
            if (left >= room) { // the run goes on to the row's end, or beyond it
                std::fill(out, end, colour);
                left -= room;
                break;
            }
            // A run within the row: in a photograph, mostly a pixel or two,
            // written without the set-up of a bulk fill.
            if (left <= 2) {
                out[0] = colour;
                out[left - 1] = colour;
            } else {
                std::fill_n(out, left, colour);
            }
            out += left;
            left = 0;
        }
        m_pos = pos;
        m_left = left;
        m_index = index;
    }

  private:
    std::vector<std::uint8_t> m_copy; // the runs handed over, when they were
    std::span<const std::uint8_t> m_runs;
    std::vector<gfx::COLORREF> m_palette;
    int m_width;
    std::size_t m_pos = 0;
    std::uint8_t m_index = 0;
    std::size_t m_left = 0; // pixels left in the current run
};

Decoded decode_runs(std::span<const std::uint8_t> data, Source source) {
    Decoded out;
    if (data.size() < 9) return out;
    const int w = data[4] | (data[5] << 8);
    const int h = data[6] | (data[7] << 8);
    const int colours = data[8] + 1;
    const std::size_t count = std::size_t(w) * h;
    std::size_t pos = 9 + std::size_t(colours) * 3;
    if (count == 0 || count > kMaxRunPixels || pos > data.size()) return out;
    gfx::COLORREF palette[256];
    for (int k = 0; k < colours; ++k) {
        const std::uint8_t* c = &data[9 + std::size_t(k) * 3];
        palette[k] = gfx::RGB(c[0], c[1], c[2]);
    }
    // Checks that runs handed over cover the picture before anything is
    // allocated. The embedded pictures are known to (a test decodes each and
    // compares it with its PNG file); were they not, the rows would still be
    // written in full, from the first colour where the runs fall short.
    const std::size_t first_run = pos;
    if (source == Source::Given) {
        std::size_t covered = 0;
        std::uint8_t index = 0;
        std::size_t length = 0;
        while (pos < data.size()) {
            if (!next_run(data, pos, colours, index, length) || length > count - covered)
                return out;
            covered += length;
        }
        if (covered != count) return out;
    }

    // Rows are made as they are first read: the window's first frame shows
    // only the large map's top-left corner, and the rest waits for the
    // binoculars.
    auto rows = std::make_unique<RunRows>(data.subspan(first_run), palette, colours, w, source);
    out.pixels = gfx::Bitmap::made_on_demand(w, h, std::move(rows));
    return out;
}

// Palette indices, for pictures of at most 256 colours that seldom repeat
// along a row (the discs, photographs in greys), where runs would take more
// bytes and many more steps:
//   "KIDX"; width and height, 16 bits each, little-endian; the number of
//   colours less one, 8 bits; the colours as red, green, blue; then each
//   pixel's index, row after row. Any other length, or an index beyond the
//   colours, is refused.
constexpr std::uint8_t kIndicesMagic[4] = {'K', 'I', 'D', 'X'};

bool starts_with_indices_magic(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, kIndicesMagic);
}

Decoded decode_indices(std::span<const std::uint8_t> data, Source source) {
    Decoded out;
    if (data.size() < 9) return out;
    const int w = data[4] | (data[5] << 8);
    const int h = data[6] | (data[7] << 8);
    const int colours = data[8] + 1;
    const std::size_t count = std::size_t(w) * h;
    const std::size_t first = 9 + std::size_t(colours) * 3;
    if (count == 0 || data.size() != first + count) return out;
    // Every byte names a colour of the table, whatever the data says: the
    // colours it lacks are black.
    gfx::COLORREF palette[256] = {};
    for (int k = 0; k < colours; ++k) {
        const std::uint8_t* c = &data[9 + std::size_t(k) * 3];
        palette[k] = gfx::RGB(c[0], c[1], c[2]);
    }
    const std::uint8_t* index = data.data() + first;
    if (source == Source::Given &&
        std::any_of(index, index + count, [&](std::uint8_t i) { return i >= colours; }))
        return out;
    out.pixels = gfx::Bitmap::unfilled(w, h);
    if (out.pixels.empty()) return out;
    gfx::COLORREF* pixels = out.pixels.row(0);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = palette[index[i]];
    return out;
}

// Plain pixels, for small pictures that would otherwise need the PNG decoder:
//   "KPIX"; width and height, 16 bits each, little-endian; 1 when an alpha
//   plane follows, else 0; red, green and blue of each pixel, row after row;
//   then, with alpha, each pixel's alpha. Any other length is refused.
constexpr std::uint8_t kPixelsMagic[4] = {'K', 'P', 'I', 'X'};

bool starts_with_pixels_magic(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, kPixelsMagic);
}

Decoded decode_pixels(std::span<const std::uint8_t> data) {
    Decoded out;
    if (data.size() < 9 || data[8] > 1) return out;
    const int w = data[4] | (data[5] << 8);
    const int h = data[6] | (data[7] << 8);
    const bool has_alpha = data[8] == 1;
    const std::size_t count = std::size_t(w) * h;
    if (count == 0 || data.size() - 9 != count * (has_alpha ? 4 : 3)) return out;
    out.pixels = gfx::Bitmap::unfilled(w, h); // every pixel is written below
    if (out.pixels.empty()) return out;
    const std::uint8_t* in = data.data() + 9;
    gfx::COLORREF* pixels = out.pixels.row(0);
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels from three words: red, green and blue are the low bytes
        // of a pixel as they are of a word read from the data.
        for (; i + 4 <= count; i += 4, in += 12) {
            std::uint32_t w[3];
            std::memcpy(w, in, sizeof w);
            pixels[i] = w[0] & 0xFFFFFF;
            pixels[i + 1] = (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
            pixels[i + 2] = (w[1] >> 16) | ((w[2] & 0xFF) << 16);
            pixels[i + 3] = w[2] >> 8;
        }
    }
    for (; i < count; ++i, in += 3)
        pixels[i] = gfx::RGB(in[0], in[1], in[2]);
    if (has_alpha) out.alpha.assign(in, in + count);
    return out;
}

} // namespace

Decoded decode(std::span<const std::uint8_t> data) {
    if (starts_with_runs_magic(data)) return decode_runs(data, Source::Given);
    if (starts_with_indices_magic(data)) return decode_indices(data, Source::Given);
    if (starts_with_pixels_magic(data)) return decode_pixels(data);
    return {};
}

Decoded load(Id id) {
    const std::span<const std::uint8_t> data = encoded(id);
    if (starts_with_runs_magic(data)) return decode_runs(data, Source::Embedded);
    if (starts_with_indices_magic(data)) return decode_indices(data, Source::Embedded);
    return decode(data);
}

} // namespace assets
