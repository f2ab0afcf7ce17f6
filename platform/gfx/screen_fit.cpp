/*
 * Scales a window's picture to a screen: where the picture goes, which window pixel lies under a
 * screen pixel, and the shrunk or enlarged pixels themselves. client_size falls back on
 * fit_on_screen when the scaled window would not fit. For drawing, one AreaWeights is built per
 * axis from the window and shown sizes, and resample_area reads both tables; screen_span turns a
 * range of window pixels into the screen pixels they touch. Everything is integer arithmetic,
 * widened to 64 bits where products could overflow.
 */
#include "platform/gfx/screen_fit.h"

#include <algorithm>

namespace gfx {

// The largest centred rectangle of the picture's proportions. 320x200 on 1920x1080: 384000 >
// 345600, so the height is the limit, the width becomes 320 * 1080 / 200 = 1728, and the result is
// {96, 0, 1824, 1080}.
IntRect fit_on_screen(int width, int height, int screen_width, int screen_height) {
    if (width <= 0 || height <= 0 || screen_width <= 0 || screen_height <= 0) return {};
    std::int64_t shown_width = screen_width, shown_height = screen_height;
    // The narrower proportion decides: compare w/h with the screen's without division.
    if (std::int64_t(screen_width) * height <= std::int64_t(screen_height) * width)
        shown_height = std::int64_t(height) * screen_width / width;
    else
        shown_width = std::int64_t(width) * screen_height / height;
    // A very flat or thin picture can divide down to 0: 10000x1 on 100x100 gives height 0, raised
    // here to 1.
    shown_width = std::max<std::int64_t>(1, shown_width);
    shown_height = std::max<std::int64_t>(1, shown_height);
    const int left = int((screen_width - shown_width) / 2);
    const int top = int((screen_height - shown_height) / 2);
    return {left, top, left + int(shown_width), top + int(shown_height)};
}

ClientSize client_size(int width, int height, int scale, int usable_width, int usable_height) {
    width = std::max(1, width);
    height = std::max(1, height);
    scale = std::max(1, scale);
    const std::int64_t wide = std::int64_t(width) * scale, high = std::int64_t(height) * scale;
    // A usable area of zero or less sets no limit, so the scaled size stands, capped at 2^30 to
    // fit an int.
    if (usable_width <= 0 || usable_height <= 0 || (wide <= usable_width && high <= usable_height))
        return {int(std::min<std::int64_t>(wide, 1 << 30)), int(std::min<std::int64_t>(high, 1 << 30))};
    const IntRect shown = fit_on_screen(width, height, usable_width, usable_height);
    return {shown.width(), shown.height()};
}

int to_window_pixel(int screen, int start, int shown, int size) {
    if (shown <= 0) return 0;
    // floor(((screen - start) + 1/2) * size / shown), in whole numbers.
    const std::int64_t twice = 2 * (std::int64_t(screen) - start) + 1;
    const std::int64_t numerator = twice * size, denominator = 2 * std::int64_t(shown);
    // Division truncates towards zero, so a negative remainder needs one less to make a floor.
    // With size 100 shown as 200, the screen pixel just before start gives -100 / 400 = 0,
    // corrected to -1; the result is not clamped to the window.
    const std::int64_t q = numerator / denominator;
    return int(numerator % denominator < 0 ? q - 1 : q);
}

AreaWeights::AreaWeights(int size, int shown) : m_size(size), m_shown(shown) {
    if (size <= 0 || shown <= 0) {
        m_size = m_shown = 0;
        m_start.assign(1, 0);
        return;
    }
    m_first.resize(std::size_t(shown));
    m_start.reserve(std::size_t(shown) + 1);
    m_start.push_back(0);
    // In units of 1/(size * shown): screen pixel i covers [i size, (i+1) size)
    // and window pixel j covers [j shown, (j+1) shown).
    for (int i = 0; i < shown; ++i) {
        const std::int64_t from = std::int64_t(i) * size, to = from + size;
        // The end is exclusive, hence to - 1: otherwise a pixel ending exactly on a boundary would
        // take in a neighbour of zero overlap.
        const int first = int(from / shown), last = int((to - 1) / shown);
        m_first[std::size_t(i)] = first;
        const std::size_t at = m_weights.size();
        std::uint32_t total = 0, largest = 0;
        std::size_t largest_at = at;
        for (int j = first; j <= last; ++j) {
            const std::int64_t overlap =
                std::min(to, std::int64_t(j + 1) * shown) - std::max(from, std::int64_t(j) * shown);
            // Weights are in 1/65536, rounded down, so total never exceeds 65536. Size 3 shown as
            // 2: the first screen pixel gets 43690 and 21845, and the missing 1 makes the first
            // 43691.
            const auto w = std::uint32_t(overlap * 65536 / size);
            m_weights.push_back(w);
            total += w;
            if (w > largest) {
                largest = w;
                largest_at = m_weights.size() - 1;
            }
        }
        // What rounding left over goes to the pixel that covers most.
        m_weights[largest_at] += 65536 - total;
        m_start.push_back(int(m_weights.size()));
    }
}

// Both ranges exclude their end. With size 3 shown as 2, window pixels [1, 2) give [0, 2), since
// both screen pixels overlap the middle one.
void AreaWeights::screen_span(int first, int last, int& from, int& to) const {
    if (m_shown == 0) {
        from = to = 0;
        return;
    }
    // Screen pixel i reaches window pixels [floor(i size / shown), ceil((i+1) size / shown)).
    from = int(std::clamp<std::int64_t>(std::int64_t(first) * m_shown / m_size, 0, m_shown));
    to = int(std::clamp<std::int64_t>((std::int64_t(last) * m_shown + m_size - 1) / m_size, 0,
                                      m_shown));
}

void resample_area(const std::uint32_t* frame, int frame_pitch, const AreaWeights& across,
                   const AreaWeights& down, const IntRect& area, std::uint32_t* out,
                   int out_pitch) {
    const IntRect all{0, 0, across.shown(), down.shown()};
    const IntRect r = area.intersected(all);
    if (r.empty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        const int rows = down.count(y);
        const std::uint32_t* row_weights = down.weights(y);
        const std::uint32_t* first_row = frame + std::ptrdiff_t(down.first(y)) * frame_pitch;
        // `out` holds the pixel at area's own top left corner, even when clipping moves r inwards;
        // pixels clipped away are not written.
        std::uint32_t* o = out + std::ptrdiff_t(y - area.top) * out_pitch;
        for (int x = r.left; x < r.right; ++x) {
            const int columns = across.count(x);
            const std::uint32_t* column_weights = across.weights(x);
            const std::uint32_t* corner = first_row + across.first(x);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < rows; ++j) {
                const std::uint32_t* in = corner + std::ptrdiff_t(j) * frame_pitch;
                std::uint64_t line[4] = {0, 0, 0, 0};
                for (int i = 0; i < columns; ++i) {
                    const std::uint32_t p = in[i], w = column_weights[i];
                    line[0] += std::uint64_t(p & 0xFF) * w;
                    line[1] += std::uint64_t((p >> 8) & 0xFF) * w;
                    line[2] += std::uint64_t((p >> 16) & 0xFF) * w;
                    line[3] += std::uint64_t(p >> 24) * w;
                }
                for (int c = 0; c < 4; ++c)
                    sum[c] += line[c] * row_weights[j];
            }
            std::uint32_t pixel = 0;
            // Both weights carry 16 fraction bits, so the sum has 32; adding 2^31 rounds to
            // nearest. As each axis sums to exactly 65536, an even colour comes out unchanged and
            // 255 cannot spill into the next channel.
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t((sum[c] + (std::uint64_t(1) << 31)) >> 32) << (8 * c);
            o[x - area.left] = pixel;
        }
    }
}

} // namespace gfx
