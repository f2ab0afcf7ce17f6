#pragma once
// A 32-bit pixel bitmap. Each pixel holds a colour value exactly as the program
// writes it, 0x00BBGGRR, so key colours compare by plain equality.

#include "uncleared.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gfx {

using COLORREF = std::uint32_t;

// A bitmap fills every pixel it makes itself.
using PixelVector = UnclearedVector<std::uint32_t>;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) {
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return int((c >> 16) & 0xFF);
}

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom are outside
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Whether `o` lies within this rectangle, edges included.
    bool contains(const IntRect& o) const {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
    // Asked for wherever a window is composed, many times a frame: kept here
    // so that it is made inline.
    IntRect intersected(const IntRect& o) const {
        const IntRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                        std::min(bottom, o.bottom)};
        return r.empty() ? IntRect{} : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    IntRect united(const IntRect& o) const;
    IntRect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    bool operator==(const IntRect&) const = default;
};

// Makes a bitmap's rows on demand, in order from the top (a picture decoded
// only as far as it is read).
class RowSource {
  public:
    virtual ~RowSource() = default;
    // Writes the next row's pixels, as many as the bitmap is wide.
    virtual void next_row(COLORREF* out) = 0;
};

// Copies of a bitmap share their pixels until one of them is written: a
// picture and the panel that shows it hold one copy of a large map, not two.
// Writing goes through the non-const accessors (set_pixel, row, pixels, fill,
// fill_rect, blit), which give the bitmap pixels of its own first; a pointer
// from row() is for writing now, not to be kept across a copy.
//
// A bitmap may also make its rows only when they are first read (see
// made_on_demand): row(y) makes the rows down to y, so a reader that steps from
// one row to the next by pointer asks for its last row first (rows()).
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, COLORREF fill = 0);
    // A bitmap whose rows `source` makes as they are first read; empty (and
    // the source unused) when the size is out of range. Benchmark:
    // bench/instructions.py, "start-up" 15.5 M instructions with the embedded
    // pictures decoded whole against 6.9 M.
    static Bitmap made_on_demand(int width, int height, std::unique_ptr<RowSource> source);
    // A bitmap of one colour whose rows are filled as they are first read (or
    // all of them at the first write): a background that is filled again, or
    // replaced, before anything reads it is never filled at all. Benchmark:
    // bench/instructions.py, "start-up" 13.1 M instructions with the panels'
    // backgrounds filled at once against 6.9 M.
    static Bitmap filled_on_demand(int width, int height, COLORREF fill);
    // A bitmap whose pixels are left as the memory came, for one that is
    // wholly written before any pixel of it is read (a window's framebuffer,
    // which its first frame covers): filling it first would only write it
    // twice. Benchmark: bench/instructions.py, "start-up" 9.5 M instructions
    // with the framebuffer filled first against 6.9 M.
    static Bitmap unfilled(int width, int height);
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
    // A moved-from bitmap is empty.
    Bitmap(Bitmap&& o) noexcept
        : m_width(std::exchange(o.m_width, 0)), m_height(std::exchange(o.m_height, 0)),
          m_pixels(std::move(o.m_pixels)) {}
    Bitmap& operator=(Bitmap&& o) noexcept {
        m_width = std::exchange(o.m_width, 0);
        m_height = std::exchange(o.m_height, 0);
        m_pixels = std::move(o.m_pixels);
        return *this;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width <= 0 || m_height <= 0; }
    IntRect rect() const { return {0, 0, m_width, m_height}; }

    COLORREF pixel(int x, int y) const { return row(y)[x]; }
    void set_pixel(int x, int y, COLORREF c) { row(y)[x] = c; }
    COLORREF* row(int y) { return own_pixels() + std::size_t(y) * m_width; }
    const COLORREF* row(int y) const {
        if (m_pixels && y >= m_pixels->made) make_rows(y + 1);
        return data() + std::size_t(y) * m_width;
    }
    // The first of rows top..bottom-1, all of them made, to step through by width.
    const COLORREF* rows(int top, int bottom) const {
        if (bottom > top) row(bottom - 1);
        return row(top);
    }
    const PixelVector& pixels() const;
    PixelVector& pixels();

    void fill(COLORREF c);
    void fill_rect(const IntRect& r, COLORREF c); // clipped to the bitmap

    // Copies src's rect `from` so that its top-left lands at (x, y); clipped.
    void blit(const Bitmap& src, const IntRect& from, int x, int y);

    bool operator==(const Bitmap& o) const;
    // Whether two bitmaps share their pixels (for tests of the sharing).
    bool shares_pixels_with(const Bitmap& o) const { return m_pixels && m_pixels == o.m_pixels; }
    // Whether the pixels are this bitmap's alone (neither shared nor still to be made).
    bool sole_owner() const { return m_pixels && m_pixels.use_count() == 1 && !m_pixels->source; }
    // How many rows are made so far (all of them, but for a bitmap made on demand).
    int rows_made() const { return m_pixels ? std::min(m_pixels->made, m_height) : 0; }

  private:
    struct Storage {
        PixelVector pixels;
        std::unique_ptr<RowSource> source; // makes rows `made` and below
        int made = 0;                      // rows made so far
    };
    const COLORREF* data() const { return m_pixels ? m_pixels->pixels.data() : nullptr; }
    COLORREF* own_pixels() {
        if (!m_pixels) return nullptr;
        if (m_pixels->source) make_rows(m_height);
        if (m_pixels.use_count() > 1) unshare();
        return m_pixels->pixels.data();
    }
    void make_rows(int count) const;
    void unshare();

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<Storage> m_pixels; // null when empty
};

} // namespace gfx
