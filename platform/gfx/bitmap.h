#pragma once
// A 32-bit pixel bitmap. Each pixel holds a colour value exactly as the program
// writes it, 0x00BBGGRR, so key colours compare by plain equality.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gfx {

using COLORREF = std::uint32_t;

// Pixel storage leaves new pixels unwritten: a bitmap fills every pixel it
// makes itself, so clearing them first would only write the memory twice.
// (Copies still copy in bulk: only construction without a value is changed.)
template <class T> struct UnclearedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnclearedAllocator<U>; };
    UnclearedAllocator() = default;
    template <class U> UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
};
using PixelVector = std::vector<std::uint32_t, UnclearedAllocator<std::uint32_t>>;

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
    IntRect intersected(const IntRect& o) const;
    IntRect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    bool operator==(const IntRect&) const = default;
};

// Copies of a bitmap share their pixels until one of them is written: a
// picture and the panel that shows it hold one copy of a large map, not two.
// Writing goes through the non-const accessors (set_pixel, row, pixels, fill,
// fill_rect, blit), which give the bitmap pixels of its own first; a pointer
// from row() is for writing now, not to be kept across a copy.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, COLORREF fill = 0);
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
    const COLORREF* row(int y) const { return data() + std::size_t(y) * m_width; }
    const PixelVector& pixels() const;
    PixelVector& pixels();

    void fill(COLORREF c);
    void fill_rect(const IntRect& r, COLORREF c); // clipped to the bitmap

    // Copies src's rect `from` so that its top-left lands at (x, y); clipped.
    void blit(const Bitmap& src, const IntRect& from, int x, int y);

    bool operator==(const Bitmap& o) const;
    // Whether two bitmaps share their pixels (for tests of the sharing).
    bool shares_pixels_with(const Bitmap& o) const { return m_pixels && m_pixels == o.m_pixels; }

  private:
    const COLORREF* data() const { return m_pixels ? m_pixels->data() : nullptr; }
    COLORREF* own_pixels() {
        if (m_pixels.use_count() > 1) unshare();
        return m_pixels ? m_pixels->data() : nullptr;
    }
    void unshare();

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<PixelVector> m_pixels; // null when empty
};

} // namespace gfx
