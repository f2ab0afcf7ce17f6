// Xlib lives in this file alone: its macros (None, Bool, Status...) would
// collide with the toolkit's names anywhere else.

#include "platform/forms/icon.h"
#include "platform/desktop/desktop_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace desktop {
namespace {

// The Motif hints every common window manager still reads.
constexpr unsigned long kMwmHintsFunctions = 1UL << 0;
constexpr unsigned long kMwmHintsDecorations = 1UL << 1;
// The bits below belong to separate items of the hints, so equal values do not clash:
// kMwmHintsDecorations and kMwmDecorBorder are both 2, but one goes into the flags item and the
// other into the decorations item.
constexpr unsigned long kMwmFuncMove = 1UL << 2;
constexpr unsigned long kMwmFuncClose = 1UL << 5;
constexpr unsigned long kMwmDecorBorder = 1UL << 1;
constexpr unsigned long kMwmDecorTitle = 1UL << 3;
constexpr unsigned long kMwmDecorMenu = 1UL << 4;

// Builds the five items as flags 1|2 = 3 (both the functions and decorations items count),
// functions 4|32 = 36 and decorations 2|8|16 = 26. A button is withheld by leaving its bit out.
void set_motif_hints(Display* display, Window window) {
    // flags, functions, decorations, input mode, status: 32-bit items that
    // Xlib wants as longs.
    long hints[5] = {long(kMwmHintsFunctions | kMwmHintsDecorations),
                     long(kMwmFuncMove | kMwmFuncClose),
                     long(kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu), 0, 0};
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The property serves as its own type, and the length counts items, not bytes. Replacing makes
    // repeated calls harmless.
    XChangeProperty(display, window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

void set_fixed_size(Display* display, Window window, int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long supplied = 0;
    XGetWMNormalHints(display, window, hints, &supplied); // keep SDL's position hints
    // XAllocSizeHints hands back a zeroed structure, so this holds even when the window had no
    // hints yet. Or-ing keeps the flags just read; plain assignment would drop the position hints.
    hints->flags |= PMinSize | PMaxSize;
    // An equal minimum and maximum is how X clients declare a window that cannot be resized.
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

// Set once the user has closed the window: what the display reports while the
// window is being taken down (a request that raced the close) changes nothing.
bool g_closing = false;

std::string& program_name() {
    static std::string name = "This program";
    return name;
}

// Nothing is left to save: say what happened and stop at once, without
// running exit handlers that would talk to the display again.
[[noreturn]] void stop(const char* what) {
    std::fprintf(stderr, "%s stopped: %s.\n", program_name().c_str(), what);
    // _Exit does not promise to flush stdio, so the sentence is pushed out first.
    std::fflush(stderr);
    std::_Exit(1);
}

// Xlib ignores the value returned here; returning at all is what lets the program go on, and that
// happens only while closing.
int on_protocol_error(Display*, XErrorEvent* error) {
    if (g_closing) return 0;
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        stop("its window was destroyed by another program");
    stop("the display refused a request");
}

// Xlib ends the process itself if this handler returns, so both branches leave through _Exit,
// which also settles the exit status: 0 after a close, 1 otherwise.
int on_connection_lost(Display*) {
    if (g_closing) std::_Exit(0);
    stop("the connection to the display was lost");
}

// Fills both outputs only on success, so callers must test the result before using them. The
// display is SDL's own connection: callers borrow it and must not close it.
bool x11_window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own to know the structure's layout, so it has to be set
    // before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

} // namespace

int display_connection_fd(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11_window(window, display, xwindow)) return -1;
    return ConnectionNumber(display);
}

bool set_window_icons(SDL_Window* window, const std::vector<forms::IconPixels>& icons) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11_window(window, display, xwindow)) return false;
    // CARDINAL[]: for each size its width, its height, then its pixels;
    // format-32 items travel as longs in Xlib.
    std::vector<long> data;
    for (const forms::IconPixels& icon : icons) {
        // A reader finds the next icon by skipping width x height items, so one wrong pixel count
        // would garble every icon after it. The signs are tested before the casts, which would
        // turn a negative size into a huge one.
        if (icon.width <= 0 || icon.height <= 0 ||
            icon.argb.size() != std::size_t(icon.width) * std::size_t(icon.height))
            continue;
        data.push_back(icon.width);
        data.push_back(icon.height);
        // A 16 x 16 icon thus adds 2 + 256 = 258 longs.
        for (std::uint32_t pixel : icon.argb) data.push_back(long(pixel));
    }
    if (data.empty()) return false;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, xwindow, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
    // Xlib only queues requests; this sends them now rather than at some later call.
    XFlush(display);
    return true;
}

void closing_the_window() {
    // Both error handlers read this flag, so it must be set before the requests that take the
    // window down. Nothing sets it back.
    g_closing = true;
}

void exit_quietly_when_display_is_lost(const char* program) {
    // A null or empty name keeps the default wording.
    if (program != nullptr && *program != '\0') program_name() = program;
    XSetErrorHandler(on_protocol_error);
    XSetIOErrorHandler(on_connection_lost);
}

void fix_window_decorations(SDL_Window* window, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11_window(window, display, xwindow)) return;
    set_motif_hints(display, xwindow);
    set_fixed_size(display, xwindow, width, height);
    XFlush(display);
}

void release_fixed_size(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11_window(window, display, xwindow)) return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long supplied = 0;
    XGetWMNormalHints(display, xwindow, hints, &supplied);
    // Only these two flags are cleared: the sizes left in the structure no longer count, and the
    // other hints go back as they were read.
    hints->flags &= ~(PMinSize | PMaxSize);
    XSetWMNormalHints(display, xwindow, hints);
    XFree(hints);
    XFlush(display);
}

bool window_manager_present(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11_window(window, display, xwindow)) return true;
    // True means the atom is looked up but not created: 0 says no client has ever named it on this
    // server, so no window manager can have announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left,
                                          &data) == Success &&
                       type == XA_WINDOW && count == 1;
    // Xlib may allocate a buffer even for a property with no items, so freeing depends on the
    // pointer and not on `found`.
    if (data != nullptr) XFree(data);
    return found;
}

double x_resource_dpi() {
    // A connection of its own, so no SDL window is needed; it is closed again before returning.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
                value.addr != nullptr && type != nullptr && std::strcmp(type, "String") == 0) {
                char* end = nullptr;
                // The value points into the database, so it is parsed before the database is
                // destroyed. Text after the number is ignored: "120dpi" gives 120, while "dpi"
                // gives 0.
                dpi = std::strtod(value.addr, &end);
                if (end == value.addr) dpi = 0;
            }
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return dpi;
}

} // namespace desktop
