#pragma once
// Window-manager hints that SDL does not expose, set through Xlib directly.

struct SDL_Window;

namespace desktop {

// On X11: asks the window manager for a move-and-close-only window (no
// minimise or maximise button) whose size is fixed at width x height. Does
// nothing under other video drivers.
void fix_window_decorations(SDL_Window* window, int width, int height);

} // namespace desktop
