#pragma once
// Small helpers that turn regions and bitmaps into rows of text, so a test can
// state the expected pixels as a picture.

#include "platform/gfx/gdi.h"
#include "tests/gfx/region_bands.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gfx {

// Failure messages show a region as its bands.
inline void PrintTo(const Region& r, std::ostream* os) {
    *os << "{";
    for (const auto& band : test::bands(r)) {
        *os << " y" << band.top << ".." << band.bottom << ":";
        for (const auto& s : band.spans)
            *os << " [" << s.left << "," << s.right << ")";
    }
    *os << " }";
}

} // namespace gfx

namespace gfx::test {

// '#' where the region holds the pixel, '.' elsewhere, over [x0, x0+w) x [y0, y0+h).
inline std::vector<std::string> picture(const Region& r, int x0, int y0, int w, int h) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x)
            row += r.contains(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// '#' where the bitmap holds `colour`, '.' elsewhere.
inline std::vector<std::string> picture(const Bitmap& b, COLORREF colour) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x)
            row += b.pixel(x, y) == colour ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The region's pixels found by walking its bands, independently of contains().
inline std::vector<std::string> picture_from_bands(const Region& r, int x0, int y0, int w, int h) {
    std::vector<std::string> rows(std::size_t(h), std::string(std::size_t(w), '.'));
    for (const auto& band : bands(r))
        for (int y = band.top; y < band.bottom; ++y)
            for (const auto& s : band.spans)
                for (int x = s.left; x < s.right; ++x)
                    if (y >= y0 && y < y0 + h && x >= x0 && x < x0 + w)
                        rows[std::size_t(y - y0)][std::size_t(x - x0)] = '#';
    return rows;
}

// A source whose every pixel has its own colour, none of them a key colour.
inline Bitmap numbered_bitmap(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.set_pixel(x, y, COLORREF(0x010000 + y * 256 + x));
    return b;
}
// Makes the rows of numbered_bitmap(w, h) on demand, counting the rows asked for.
class NumberedRows : public RowSource {
  public:
    NumberedRows(int width, int* made) : m_width(width), m_made(made) {}
    void next_row(COLORREF* out) override {
        for (int x = 0; x < m_width; ++x)
            out[x] = COLORREF(0x010000 + m_y * 256 + x);
        ++m_y;
        ++*m_made;
    }

  private:
    int m_width;
    int* m_made;
    int m_y = 0;
};
inline Bitmap numbered_on_demand(int w, int h, int* made) {
    return Bitmap::made_on_demand(w, h, std::make_unique<NumberedRows>(w, made));
}
inline int numbered_x(COLORREF c) {
    return int(c & 0xFF);
}
inline int numbered_y(COLORREF c) {
    return int((c >> 8) & 0xFF);
}
inline bool is_numbered(COLORREF c) {
    return (c >> 16) == 1;
}

} // namespace gfx::test
