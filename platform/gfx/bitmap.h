#pragma once
// A 32-bit pixel bitmap. Each pixel holds a colour value exactly as the program
// writes it, 0x00BBGGRR, so key colours compare by plain equality.

#include <cstdint>
#include <memory>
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

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, COLORREF fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width <= 0 || m_height <= 0; }
    IntRect rect() const { return {0, 0, m_width, m_height}; }

    COLORREF pixel(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }
    void set_pixel(int x, int y, COLORREF c) { m_pixels[std::size_t(y) * m_width + x] = c; }
    COLORREF* row(int y) { return m_pixels.data() + std::size_t(y) * m_width; }
    const COLORREF* row(int y) const { return m_pixels.data() + std::size_t(y) * m_width; }
    const PixelVector& pixels() const { return m_pixels; }
    PixelVector& pixels() { return m_pixels; }

    void fill(COLORREF c);
    void fill_rect(const IntRect& r, COLORREF c); // clipped to the bitmap

    // Copies src's rect `from` so that its top-left lands at (x, y); clipped.
    void blit(const Bitmap& src, const IntRect& from, int x, int y);

    bool operator==(const Bitmap&) const = default;

  private:
    int m_width = 0;
    int m_height = 0;
    PixelVector m_pixels;
};

} // namespace gfx
