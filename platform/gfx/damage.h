#pragma once
// A few boxes of pixels that need work (repainting, clearing, showing): boxes
// that touch are merged, so the list stays short and mostly disjoint, and past
// kMaxBoxes they all become their bounding box. A box may hold a few pixels
// more than asked for, never fewer.

#include "platform/gfx/bitmap.h"

#include <vector>

namespace gfx {

class Damage {
  public:
    static constexpr std::size_t kMaxBoxes = 16;

    void add(IntRect a) {
        if (a.empty()) return;
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < m_boxes.size(); ++i) {
                if (touches(m_boxes[i], a)) {
                    a = a.united(m_boxes[i]);
                    m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(i));
                    merged = true;
                    break;
                }
            }
        }
        m_boxes.push_back(a);
        if (m_boxes.size() > kMaxBoxes) m_boxes.assign(1, bounds());
    }

    void clear() { m_boxes.clear(); }
    // Hands the boxes over (into `boxes`, whose old contents go) and is left
    // empty; the two vectors trade their storage, so neither allocates.
    void take_boxes(std::vector<IntRect>& boxes) {
        boxes.swap(m_boxes);
        m_boxes.clear();
    }
    bool empty() const { return m_boxes.empty(); }
    const std::vector<IntRect>& boxes() const { return m_boxes; }
    IntRect bounds() const {
        IntRect all;
        for (const IntRect& r : m_boxes)
            all = all.united(r);
        return all;
    }
    // Drops the boxes that `done` says need no more work.
    template <class Done> void erase_if(Done done) { std::erase_if(m_boxes, done); }

  private:
    // Overlapping or sharing an edge.
    static bool touches(const IntRect& a, const IntRect& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    std::vector<IntRect> m_boxes;
};

} // namespace gfx
