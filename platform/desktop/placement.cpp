// The window's place on the screen: plain arithmetic, kept apart from SDL so
// that it can be tested on its own.

#include "platform/desktop/placement.h"

namespace desktop {
namespace {

// The client's start along one axis: `before` and `after` are the frame's
// parts on either side.
int place_axis(int area_start, int area_length, int client, int before, int after) {
    const long long outer = (long long)client + before + after;
    if (outer <= area_length) return int(area_start + (area_length - outer) / 2 + before);
    return area_start + before;
}

} // namespace

Position place_window(const ScreenArea& area, int client_width, int client_height,
                      const FrameSize& frame) {
    return {place_axis(area.x, area.width, client_width, frame.left, frame.right),
            place_axis(area.y, area.height, client_height, frame.top, frame.bottom)};
}

} // namespace desktop
