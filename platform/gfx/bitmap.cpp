#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {
// Far beyond anything the window shows; a fuzzed size gets an empty bitmap
// instead of an allocation that takes the machine down.
constexpr long long kMaxSide = 32767;
constexpr long long kMaxPixels = 1LL << 26;
bool size_in_range(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           (long long)width * height <= kMaxPixels;
}

// Fills `count` pixels: a few by hand, the rest by copying what is already
// filled, doubling each time. The copies are bulk copies of the C library,
// which a browser runs at full speed from the start, while a loop runs
// unoptimised until the browser's compiler has caught up with it.
void fill_pixels(COLORREF* pixels, std::size_t count, COLORREF c) {
    const std::size_t seed = std::min<std::size_t>(count, 256);
    std::fill_n(pixels, seed, c);
    for (std::size_t done = seed; done < count;) {
        const std::size_t n = std::min(done, count - done);
        std::memcpy(pixels + done, pixels, n * sizeof(COLORREF));
        done += n;
    }
}
// Rows of one colour: the first filled as above, the others copied from it.
class FilledRows : public RowSource {
  public:
    FilledRows(int width, COLORREF c) : m_width(std::size_t(width)), m_colour(c) {}
    void next_row(COLORREF* out) override {
        if (!m_first) {
            fill_pixels(out, m_width, m_colour);
            m_first = out; // the bitmap's own first row: its pixels stay where they are
            return;
        }
        std::memcpy(out, m_first, m_width * sizeof(COLORREF));
    }

  private:
    std::size_t m_width;
    COLORREF m_colour;
    const COLORREF* m_first = nullptr;
};
} // namespace

IntRect IntRect::united(const IntRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

Bitmap::Bitmap(int width, int height, COLORREF fill) {
    if (!size_in_range(width, height)) return;
    m_width = width;
    m_height = height;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    m_pixels = std::make_shared<Storage>();
    m_pixels->pixels.resize(count); // not yet written
    m_pixels->made = height;
    fill_pixels(m_pixels->pixels.data(), count, fill);
}

Bitmap Bitmap::made_on_demand(int width, int height, std::unique_ptr<RowSource> source) {
    Bitmap b;
    if (!source || !size_in_range(width, height)) return b;
    b.m_width = width;
    b.m_height = height;
    b.m_pixels = std::make_shared<Storage>();
    // Reserved, not written: memory no row has needed yet stays untouched.
    b.m_pixels->pixels.resize(std::size_t(width) * std::size_t(height));
    b.m_pixels->source = std::move(source);
    return b;
}

Bitmap Bitmap::unfilled(int width, int height) {
    Bitmap b;
    if (!size_in_range(width, height)) return b;
    b.m_width = width;
    b.m_height = height;
    b.m_pixels = std::make_shared<Storage>();
    b.m_pixels->pixels.resize(std::size_t(width) * std::size_t(height)); // not written
    b.m_pixels->made = height;
    return b;
}

Bitmap Bitmap::filled_on_demand(int width, int height, COLORREF fill) {
    return made_on_demand(width, height, std::make_unique<FilledRows>(width, fill));
}

void Bitmap::make_rows(int count) const {
    Storage& s = *m_pixels;
    count = std::min(count, m_height);
    for (; s.made < count; ++s.made)
        s.source->next_row(s.pixels.data() + std::size_t(s.made) * m_width);
    if (s.made >= m_height) s.source.reset();
}

void Bitmap::unshare() {
    auto copy = std::make_shared<Storage>();
    copy->pixels = m_pixels->pixels; // made in full before any write
    copy->made = m_height;
    m_pixels = std::move(copy);
}

const PixelVector& Bitmap::pixels() const {
    static const PixelVector none;
    if (!m_pixels) return none;
    if (m_pixels->source) make_rows(m_height);
    return m_pixels->pixels;
}

PixelVector& Bitmap::pixels() {
    if (!m_pixels) m_pixels = std::make_shared<Storage>();
    own_pixels();
    return m_pixels->pixels;
}

bool Bitmap::operator==(const Bitmap& o) const {
    return m_width == o.m_width && m_height == o.m_height &&
           (m_pixels == o.m_pixels || pixels() == o.pixels());
}

void Bitmap::fill(COLORREF c) {
    if (empty()) return;
    if (m_pixels.use_count() > 1 || m_pixels->source) {
        // Everything is overwritten: new pixels, nothing to copy or make, and
        // filled only as far as they are used.
        *this = filled_on_demand(m_width, m_height, c);
        return;
    }
    fill_pixels(m_pixels->pixels.data(), m_pixels->pixels.size(), c);
}

void Bitmap::fill_rect(const IntRect& r, COLORREF c) {
    const IntRect clip = r.intersected(rect());
    if (clip.empty()) return;
    // The pixels are made this bitmap's own once; the first row is filled and
    // copied into the others.
    COLORREF* first = row(clip.top) + clip.left;
    const std::size_t n = std::size_t(clip.width());
    std::fill_n(first, n, c);
    COLORREF* out = first;
    for (int y = clip.top + 1; y < clip.bottom; ++y) {
        out += m_width;
        std::memcpy(out, first, n * sizeof(COLORREF));
    }
}

void Bitmap::blit(const Bitmap& src, const IntRect& from, int x, int y) {
    // Clip the source rectangle to the source, then its landing place to us,
    // in 64 bits so that far-off positions cannot wrap around.
    IntRect s = from.intersected(src.rect());
    if (s.empty()) return;
    long long dx0 = (long long)x + (s.left - from.left);
    long long dy0 = (long long)y + (s.top - from.top);
    const long long cl = std::max(0LL, -dx0), ct = std::max(0LL, -dy0);
    const long long w = std::min<long long>(s.width() - cl, m_width - (dx0 + cl));
    const long long h = std::min<long long>(s.height() - ct, m_height - (dy0 + ct));
    if (w <= 0 || h <= 0) return;
    const int sx = int(s.left + cl), sy = int(s.top + ct);
    const int dx = int(dx0 + cl), dy = int(dy0 + ct);
    const std::size_t bytes = std::size_t(w) * sizeof(COLORREF);
    if (&src == this && dy > sy) {
        // Overlapping copy within one bitmap moving down: go bottom-up.
        for (long long i = h - 1; i >= 0; --i)
            std::memmove(row(int(dy + i)) + dx, src.row(int(sy + i)) + sx, bytes);
        return;
    }
    for (long long i = 0; i < h; ++i)
        std::memmove(row(int(dy + i)) + dx, src.row(int(sy + i)) + sx, bytes);
}

} // namespace gfx
