#pragma once
// A few boxes around changed pixels: boxes that touch are merged, and past a
// handful they all become one, so the list stays short.

#include "platform/gfx/bitmap.h"

#include <vector>

namespace gfx {

class Boxes {
  public:
    static constexpr std::size_t kMaxBoxes = 8;

    void add(const IntRect& r);
    void add(const Boxes& other) {
        for (const IntRect& r : other.m_boxes)
            add(r);
    }
    void clear() { m_boxes.clear(); }
    bool empty() const { return m_boxes.empty(); }
    const std::vector<IntRect>& list() const { return m_boxes; }
    IntRect bounds() const; // empty when there is no box
    Boxes translated(int dx, int dy) const;
    Boxes intersected(const IntRect& r) const;

  private:
    std::vector<IntRect> m_boxes;
};

} // namespace gfx
