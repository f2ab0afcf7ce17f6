#pragma once
// Where a fixed-size window opens on a screen that may be smaller than it.

namespace desktop {

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0; // the part of the screen windows may use
};

struct FrameSize {
    int left = 0, top = 0, right = 0, bottom = 0; // the window manager's frame, caption included
};

struct Position {
    int x = 0, y = 0; // of the client area's top-left corner
    bool operator==(const Position&) const = default;
};

// Centres the framed window in the area along each axis where it fits. Where
// it does not, its frame starts at the area's left or top edge, so that the
// caption bar and the top-left corner stay on the screen (the rest runs off
// the right or bottom edge, and the window can still be moved by its caption).
Position place_window(const ScreenArea& area, int client_width, int client_height,
                      const FrameSize& frame);

} // namespace desktop
