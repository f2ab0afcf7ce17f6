/*
 * Keeps a short list of rectangles that cover everything added to it. The add method folds
 * touching boxes into the new one until nothing touches it, and past kMaxBoxes replaces the list
 * with its bounds. Clipping rebuilds a list through add, while translating copies the boxes
 * directly, since an equal shift leaves their gaps as they were.
 */
#include "platform/gfx/boxes.h"

#include <algorithm>

namespace gfx {

namespace {
bool touch(const IntRect& a, const IntRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
IntRect united(const IntRect& a, const IntRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
} // namespace

void Boxes::add(const IntRect& r) {
    if (r.empty()) return;
    IntRect a = r;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
            if (touch(m_boxes[i], a)) {
                a = united(a, m_boxes[i]);
                m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(i));
                merged = true;
                // The grown box may now reach boxes already passed, so the scan restarts: with
                // 0..10 and 20..30 listed, adding 10..20 yields 0..30.
                break;
            }
    }
    m_boxes.push_back(a);
    if (m_boxes.size() > kMaxBoxes) {
        const IntRect all = bounds();
        m_boxes.assign(1, all);
    }
}

IntRect Boxes::bounds() const {
    if (m_boxes.empty()) return {};
    // Starts from a real box, because united here would count an empty one at the origin.
    IntRect all = m_boxes.front();
    for (const IntRect& r : m_boxes)
        all = united(all, r);
    return all;
}

Boxes Boxes::translated(int dx, int dy) const {
    Boxes out;
    for (const IntRect& r : m_boxes)
        out.m_boxes.push_back(r.translated(dx, dy));
    return out;
}

Boxes Boxes::intersected(const IntRect& clip) const {
    Boxes out;
    for (const IntRect& r : m_boxes)
        out.add(r.intersected(clip));
    return out;
}

} // namespace gfx
