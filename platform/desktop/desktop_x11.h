#pragma once
// Window-manager hints that SDL does not expose, set through Xlib directly.

#include "platform/forms/icon.h"

#include <vector>

struct SDL_Window;

namespace desktop {

// On X11: asks the window manager for a move-and-close-only window (no
// minimise or maximise button) whose size is fixed at width x height. Does
// nothing under other video drivers.
void fix_window_decorations(SDL_Window* window, int width, int height);

// On X11: lifts the fixed size while the window is full screen (a window
// manager would otherwise keep it at its size); fix_window_decorations sets
// it again. Does nothing under other video drivers.
void release_fixed_size(SDL_Window* window);

// Whether a window manager looks after the window's display: on X11, one
// that says so on the root window (_NET_SUPPORTING_WM_CHECK), which is what
// SDL's full screen asks for; true under other video drivers.
bool window_manager_present(SDL_Window* window);

// The Xft.dpi resource of the X display the environment names (the density
// the user's desktop settings ask fonts to be drawn at), or 0 when there is
// none or no X display at all.
double x_resource_dpi();

// From now on, when the X display goes away under the program (the
// connection breaks, or another client destroys the window), the program
// exits with status 1 after one sentence on stderr naming `program`, instead
// of Xlib's raw report. Call before SDL starts, so that SDL's own error
// handler passes errors on to this one.
void exit_quietly_when_display_is_lost(const char* program);
// Once the user has closed the window: errors from requests that raced the
// close are ignored while it is taken down, and a broken connection then
// ends the program with status 0.
void closing_the_window();

// On X11: offers the window manager every size of the icon at once
// (_NET_WM_ICON), where SDL offers only one. Returns false, changing nothing,
// under other video drivers or when there is nothing to offer.
bool set_window_icons(SDL_Window* window, const std::vector<forms::IconPixels>& icons);

// On X11: the file descriptor of the display's connection, which is readable
// when the X server has sent something; -1 under other video drivers.
int display_connection_fd(SDL_Window* window);

} // namespace desktop
