#pragma once
// Window-manager hints that SDL does not expose, set through Xlib directly.

struct SDL_Window;

namespace desktop {

// On X11: asks the window manager for a move-and-close-only window (no
// minimise or maximise button) whose size is fixed at width x height. Does
// nothing under other video drivers.
void fix_window_decorations(SDL_Window* window, int width, int height);

// The Xft.dpi resource of the X display the environment names (the density
// the user's desktop settings ask fonts to be drawn at), or 0 when there is
// none or no X display at all.
double x_resource_dpi();

} // namespace desktop
