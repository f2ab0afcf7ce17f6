#pragma once
// The whole window on a whole screen, for a projector: as large as fits with
// its proportions kept, centred, black around it. A whole number of screen
// pixels per window pixel shows each pixel as a sharp block; any other scale
// blends the window pixels under each screen pixel by how much of it they
// cover (an area average), so no row or column is dropped or doubled. Only a
// backend's present and input know of it: the form keeps its own pixel size.

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

// Where a width x height window lies on a screen of screen_width x
// screen_height: the largest size of the same proportions that fits (a side
// that would be fractional is rounded down), centred.
IntRect fit_on_screen(int width, int height, int screen_width, int screen_height);

// The client area of a window of width x height pixels drawn at a whole
// `scale` (platform/gfx/screen_scale.h) in a usable area of usable_width x
// usable_height (the screen's work area less the window's frame): the window
// at that scale where it fits, or where the area is unknown (zero or less);
// else the largest size of its proportions that fits (fit_on_screen's), which
// the backend shows area-averaged as in full screen. Never below 1 x 1.
struct ClientSize {
    int width = 0, height = 0;
    bool operator==(const ClientSize&) const = default;
};
ClientSize client_size(int width, int height, int scale, int usable_width, int usable_height);

// Whether a client area of `client` shows the window as blocks of `scale`
// (each window pixel scale x scale screen pixels), rather than area-averaged.
constexpr bool shows_blocks(ClientSize client, int width, int height, int scale) {
    return client.width == width * scale && client.height == height * scale;
}

// A screen position as the window pixel under the middle of that screen
// pixel, for a window of `size` pixels shown `shown` screen pixels long from
// `start` (one axis; outside the window gives positions outside it).
int to_window_pixel(int screen, int start, int shown, int size);

// The window pixels under each screen pixel along one axis, and how much of
// the screen pixel each covers, in 65536ths (they add up to 65536).
class AreaWeights {
  public:
    AreaWeights() = default;
    AreaWeights(int size, int shown);
    int size() const { return m_size; }
    int shown() const { return m_shown; }
    // The window pixels from first(i), as many as count(i), under screen pixel i.
    int first(int i) const { return m_first[std::size_t(i)]; }
    int count(int i) const { return m_start[std::size_t(i) + 1] - m_start[std::size_t(i)]; }
    const std::uint32_t* weights(int i) const { return m_weights.data() + m_start[std::size_t(i)]; }
    // The screen pixels [from, to) that window pixels [first, last) reach.
    void screen_span(int first, int last, int& from, int& to) const;

  private:
    int m_size = 0, m_shown = 0;
    std::vector<int> m_first, m_start;
    std::vector<std::uint32_t> m_weights;
};

// Writes the screen pixels in `area` (screen pixels counted from the
// window's top-left corner on the screen) of `frame` shown across.shown()
// x down.shown() pixels large. Each of a pixel's four bytes is averaged on
// its own, so any 32-bit layout of channels works. `out` points at the
// area's top-left screen pixel; its rows are `out_pitch` pixels apart.
void resample_area(const std::uint32_t* frame, int frame_pitch, const AreaWeights& across,
                   const AreaWeights& down, const IntRect& area, std::uint32_t* out,
                   int out_pitch);

} // namespace gfx
