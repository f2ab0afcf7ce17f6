#pragma once
// A set of pixels kept as sorted bands of sorted, non-touching spans, the way
// pixman keeps its regions: every combination is one merge over two band lists.

#include "bitmap.h"

#include <vector>

namespace gfx {

class Region {
  public:
    struct Span {
        int left, right; // right is outside
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top, bottom; // bottom is outside
        std::vector<Span> spans;
        bool operator==(const Band&) const = default;
    };

    Region() = default;
    static Region rect(int left, int top, int right, int bottom);      // corners used ordered
    static Region ellipse(int left, int top, int right, int bottom);   // inscribed in the box
    static Region round_rect(int left, int top, int right, int bottom, int ellipse_w, int ellipse_h);
    // Pixels whose centres lie within `radius` of (cx, cy): the disc a circle outlines.
    static Region disc(double cx, double cy, double radius);

    bool empty() const { return m_bands.empty(); }
    IntRect bounds() const;
    bool contains(int x, int y) const;
    long long area() const;
    const std::vector<Band>& bands() const { return m_bands; }

    Region united(const Region& other) const;
    Region intersected(const Region& other) const;
    Region subtracted(const Region& other) const;
    Region translated(int dx, int dy) const;
    void translate_by(int dx, int dy);

    // True when the region is a single rectangle (or empty).
    bool is_rect() const;

    bool operator==(const Region&) const = default;

  private:
    std::vector<Band> m_bands;
    friend class RegionBuilder;
};

// Builds a region row by row from spans given in increasing y; adjacent equal
// rows are coalesced into one band.
class RegionBuilder {
  public:
    void add_row(int y, std::vector<Region::Span> spans); // spans sorted, non-overlapping
    Region take();

  private:
    Region m_region;
    int m_last_y = 0;
    bool m_open = false;
};

} // namespace gfx
