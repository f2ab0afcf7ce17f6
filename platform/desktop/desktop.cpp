// The form in an SDL2 window: the window's frame and hints, SDL's events as
// the toolkit's, and the framebuffer put on screen.

#include "platform/forms/control.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/icon.h"
#include "platform/desktop/desktop.h"

#include "platform/desktop/atspi.h"
#include "platform/desktop/speech.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/desktop/scale.h"
#include "platform/desktop/placement.h"
#include "platform/gfx/screen_fit.h"
#include "platform/unicode/utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace desktop {
namespace {

// The toolkit's frames hold 0x00BBGGRR in each 32-bit pixel.
constexpr Uint32 kFramePixelFormat = SDL_PIXELFORMAT_XBGR8888;

int toolkit_button(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return forms::vbLeftButton;
    case SDL_BUTTON_RIGHT:
        return forms::vbRightButton;
    case SDL_BUTTON_MIDDLE:
        return forms::vbMiddleButton;
    default:
        return 0;
    }
}

int toolkit_buttons(Uint32 sdl_mask) {
    return forms::mouse_buttons(sdl_mask & SDL_BUTTON_LMASK, sdl_mask & SDL_BUTTON_RMASK,
                                sdl_mask & SDL_BUTTON_MMASK);
}

int toolkit_shift(SDL_Keymod mod) {
    return forms::shift_keys(mod & KMOD_SHIFT, mod & KMOD_CTRL, mod & KMOD_ALT);
}

// The toolkit's key for SDL's, by the name SDL gives it.
int toolkit_key(SDL_Keycode key) {
    return forms::key_named(SDL_GetKeyName(key));
}

// Every size of the form's icon goes to the window manager where it can take
// them all (X11); elsewhere SDL passes on the first, the largest.
void set_icons(SDL_Window* window, const std::vector<forms::Picture>& icons) {
    std::vector<forms::IconPixels> images;
    for (const forms::Picture& icon : icons) {
        forms::IconPixels image = forms::icon_pixels(icon);
        if (!image.argb.empty()) images.push_back(std::move(image));
    }
    if (images.empty()) return;
    const forms::IconPixels& first = images.front();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, first.width, first.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        for (int y = 0; y < first.height; ++y)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + std::size_t(y) * surface->pitch,
                        first.argb.data() + std::size_t(y) * first.width,
                        std::size_t(first.width) * 4);
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    set_window_icons(window, images);
}

void place_on_screen(SDL_Window* window, int width, int height);

class SdlBackend final : public forms::Backend {
  public:
    // The window's client area is `client`: the form at `scale`, each pixel a
    // block, or (a screen too small for it) the form shrunk to fit, area averaged.
    SdlBackend(SDL_Window* window, int scale, int width, int height, gfx::ClientSize client)
        : m_window(window), m_scale(std::max(1, scale)), m_width(width), m_height(height),
          m_blocks(gfx::shows_blocks(client, width, height, m_scale)),
          m_shown{0, 0, client.width, client.height} {}

    void wait(int timeout_ms) override {
        if (!m_reader) {
            if (timeout_ms < 0)
                SDL_WaitEvent(nullptr);
            else
                SDL_WaitEventTimeout(nullptr, timeout_ms);
            return;
        }
        // A screen reader's requests arrive on the accessibility bus, which
        // SDL does not watch: the wait watches the bus and the display's
        // connection together, so that a request is answered as soon as it
        // comes (a reader makes several, one after another, for each event).
        const std::uint64_t start = SDL_GetTicks64();
        for (;;) {
            if (m_reader->dispatch()) return;
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            int slice = -1;
            if (timeout_ms >= 0) {
                const std::uint64_t waited = SDL_GetTicks64() - start;
                if (waited >= std::uint64_t(timeout_ms)) return;
                slice = int(std::uint64_t(timeout_ms) - waited);
            }
            if (m_display_fd < 0) {
                // No connection to watch: the bus is looked at between short waits.
                slice = slice < 0 ? kScreenReaderPollMs : std::min(slice, kScreenReaderPollMs);
                if (SDL_WaitEventTimeout(nullptr, slice)) return;
                continue;
            }
            if (m_reader->wait(m_display_fd, slice)) return;
        }
    }

    // From now on the wait also answers the screen reader.
    void listen_to(ScreenReaderBridge* reader) {
        m_reader = reader;
        m_display_fd = display_connection_fd(m_window);
    }

    void pump_os_events(forms::Host& host) override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            translate(host, e);
    }

    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (surface == nullptr) return;
        if (m_full_screen || !m_blocks) {
            present_resampled(frame, dirty, surface);
            return;
        }
        gfx::IntRect area = m_whole_frame_next ? frame.rect() : dirty.intersected(frame.rect());
        area = area.intersected({0, 0, surface->w / m_scale, surface->h / m_scale});
        if (area.empty()) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (m_scale == 1)
            copy_to_surface(frame, area, surface);
        else
            copy_to_surface_scaled(frame, area, surface);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        const SDL_Rect rect{area.left * m_scale, area.top * m_scale, area.width() * m_scale,
                            area.height() * m_scale};
        SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
        m_whole_frame_next = false;
    }

    // Several areas go to the window in one update; full screen, or a whole
    // frame owed, takes them one by one.
    void present_areas(const gfx::Bitmap& frame, std::span<const gfx::IntRect> areas) override {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (surface == nullptr) return;
        if (m_full_screen || !m_blocks || m_whole_frame_next || areas.size() == 1) {
            for (const gfx::IntRect& r : areas)
                present(frame, r);
            return;
        }
        const gfx::IntRect fits =
            frame.rect().intersected({0, 0, surface->w / m_scale, surface->h / m_scale});
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        m_rects.clear();
        for (const gfx::IntRect& r : areas) {
            const gfx::IntRect area = r.intersected(fits);
            if (area.empty()) continue;
            if (m_scale == 1)
                copy_to_surface(frame, area, surface);
            else
                copy_to_surface_scaled(frame, area, surface);
            m_rects.push_back({area.left * m_scale, area.top * m_scale, area.width() * m_scale,
                               area.height() * m_scale});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (!m_rects.empty())
            SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(), int(m_rects.size()));
    }

    std::uint64_t now_ms() override { return SDL_GetTicks64(); }

    bool button_held() override { return SDL_GetMouseState(nullptr, nullptr) != 0; }

    // SDL's own capture follows the toolkit's. Capturing fails while the
    // window lacks the focus; the next round of input tries again.
    void set_capture(bool held) override {
        if (held == m_captured) return;
        if (SDL_CaptureMouse(held ? SDL_TRUE : SDL_FALSE) == 0 || !held) m_captured = held;
    }

    void show() override {
        SDL_ShowWindow(m_window);
        m_whole_frame_next = true;
    }

    // The window system asks for the window to be painted again; it is
    // answered outside the toolkit's dispatch, with the whole frame.
    bool take_exposed() override {
        if (!m_expose_pending) return false;
        m_expose_pending = false;
        m_whole_frame_next = true;
        return true;
    }

    // Where the mouse is now, in the form's pixels, and which buttons are held.
    int mouse_state(int& x, int& y) const {
        const int buttons = toolkit_buttons(SDL_GetMouseState(&x, &y));
        to_form(x, y);
        return buttons;
    }

  private:
    // A window position as the form's pixel under it: in a window of the form's
    // size times the scale, or, shrunk to fit or in full screen, in the window
    // as shown there.
    void to_form(int& x, int& y) const {
        if (!m_blocks) {
            x = gfx::to_window_pixel(x, m_shown.left, m_shown.width(), m_width);
            y = gfx::to_window_pixel(y, m_shown.top, m_shown.height(), m_height);
        } else {
            x = to_form_pixel(x, m_scale);
            y = to_form_pixel(y, m_scale);
        }
    }

    // F11: full screen on the display the window is on, and back to the same
    // window at the same place. With a window manager, SDL's full screen asks
    // it for the display's size without changing the display's mode; with
    // none (a bare X server, a kiosk), the window covers the display itself.
    bool full_screen() const override { return m_full_screen; }

    void toggle_full_screen() override {
        if (!m_full_screen) {
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) !=
                0)
                return;
            SDL_GetWindowPosition(m_window, &m_saved.x, &m_saved.y);
            SDL_GetWindowSize(m_window, &m_saved.w, &m_saved.h);
            release_fixed_size(m_window);
            m_by_window_manager = window_manager_present(m_window);
            if (m_by_window_manager) {
                if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                    fix_window_decorations(m_window, m_saved.w, m_saved.h);
                    return;
                }
            } else {
                SDL_SetWindowPosition(m_window, display.x, display.y);
                SDL_SetWindowSize(m_window, display.w, display.h);
            }
            // Until the window has its new size, it shows the form as before.
            m_shown = {0, 0, m_saved.w, m_saved.h};
            m_full_screen = true;
            m_blocks = false;
        } else {
            if (m_by_window_manager) SDL_SetWindowFullscreen(m_window, 0);
            SDL_SetWindowSize(m_window, m_saved.w, m_saved.h);
            SDL_SetWindowPosition(m_window, m_saved.x, m_saved.y);
            fix_window_decorations(m_window, m_saved.w, m_saved.h);
            m_full_screen = false;
            m_shown = {0, 0, m_saved.w, m_saved.h};
            m_blocks = gfx::shows_blocks({m_saved.w, m_saved.h}, m_width, m_height, m_scale);
        }
        m_whole_frame_next = true;
        m_expose_pending = true;
    }

    // Full screen: the window as large as fits on the screen, centred on
    // black. A window shrunk to fit a small screen: the form across its whole
    // client area. Either area averaged (blocks at a whole-number scale),
    // converted to the screen's format.
    void present_resampled(const gfx::Bitmap& frame, const gfx::IntRect& dirty,
                           SDL_Surface* surface) {
        const gfx::IntRect shown = m_full_screen
                                       ? gfx::fit_on_screen(m_width, m_height, surface->w, surface->h)
                                       : gfx::IntRect{0, 0, surface->w, surface->h};
        if (shown.empty() || frame.width() != m_width || frame.height() != m_height) return;
        if (shown != m_shown || m_across.shown() != shown.width() ||
            m_down.shown() != shown.height()) {
            m_shown = shown;
            m_across = gfx::AreaWeights(m_width, shown.width());
            m_down = gfx::AreaWeights(m_height, shown.height());
            m_whole_frame_next = true;
        }
        const gfx::IntRect changed =
            m_whole_frame_next ? frame.rect() : dirty.intersected(frame.rect());
        if (changed.empty()) return;
        gfx::IntRect area; // screen pixels from the window's corner on the screen
        m_across.screen_span(changed.left, changed.right, area.left, area.right);
        m_down.screen_span(changed.top, changed.bottom, area.top, area.bottom);
        if (area.empty()) return;
        m_resampled.resize(std::size_t(area.width()) * area.height());
        gfx::resample_area(frame.rows(0, frame.height()), frame.width(), m_across, m_down, area, m_resampled.data(),
                           area.width());
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (m_whole_frame_next) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        const int bytes_per_pixel = surface->format->BytesPerPixel;
        auto* destination = static_cast<Uint8*>(surface->pixels) +
                            std::size_t(shown.top + area.top) * surface->pitch +
                            std::size_t(shown.left + area.left) * bytes_per_pixel;
        SDL_ConvertPixels(area.width(), area.height(), kFramePixelFormat, m_resampled.data(),
                          area.width() * 4, surface->format->format, destination, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (m_whole_frame_next) {
            SDL_UpdateWindowSurface(m_window);
        } else {
            const SDL_Rect rect{shown.left + area.left, shown.top + area.top, area.width(),
                                area.height()};
            SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
        }
        m_whole_frame_next = false;
    }

    // The window's size was chosen before a window manager framed it. Once
    // the frame is known, a window that with its frame runs past the work
    // area (a caption bar on an 800 x 600 screen) is made smaller, to the
    // largest whole scale or else the largest size that fits, and placed again.
    void fit_frame_into_work_area() {
        if (m_frame_checked || m_full_screen) return;
        FrameSize frame;
        if (SDL_GetWindowBordersSize(m_window, &frame.top, &frame.left, &frame.bottom,
                                     &frame.right) != 0)
            return;
        if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0)
            return; // not framed (yet, or ever)
        m_frame_checked = true;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable) !=
            0)
            return;
        const int room_width = std::max(1, usable.w - frame.left - frame.right);
        const int room_height = std::max(1, usable.h - frame.top - frame.bottom);
        int width = 0, height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        if (width <= room_width && height <= room_height) return;
        m_scale = fit_scale(m_scale, m_width, m_height, room_width, room_height);
        const gfx::ClientSize client =
            gfx::client_size(m_width, m_height, m_scale, room_width, room_height);
        release_fixed_size(m_window);
        SDL_SetWindowSize(m_window, client.width, client.height);
        fix_window_decorations(m_window, client.width, client.height);
        place_on_screen(m_window, client.width, client.height);
        m_blocks = gfx::shows_blocks(client, m_width, m_height, m_scale);
        m_shown = {0, 0, client.width, client.height};
        m_whole_frame_next = true;
        m_expose_pending = true;
    }

    static void copy_to_surface(const gfx::Bitmap& frame, const gfx::IntRect& area,
                                SDL_Surface* surface) {
        const int bytes_per_pixel = surface->format->BytesPerPixel;
        auto* destination = static_cast<Uint8*>(surface->pixels) +
                            std::size_t(area.top) * surface->pitch +
                            std::size_t(area.left) * bytes_per_pixel;
        SDL_ConvertPixels(area.width(), area.height(), kFramePixelFormat,
                          frame.row(area.top) + area.left, frame.width() * 4,
                          surface->format->format, destination, surface->pitch);
    }

    // The area converted to the surface's format once, then each pixel
    // written as a block of m_scale x m_scale.
    void copy_to_surface_scaled(const gfx::Bitmap& frame, const gfx::IntRect& area,
                                SDL_Surface* surface) {
        const int bytes_per_pixel = surface->format->BytesPerPixel;
        const int pitch = area.width() * bytes_per_pixel;
        m_converted.resize(std::size_t(pitch) * area.height());
        if (SDL_ConvertPixels(area.width(), area.height(), kFramePixelFormat,
                              frame.row(area.top) + area.left, frame.width() * 4,
                              surface->format->format, m_converted.data(), pitch) != 0)
            return;
        auto* destination = static_cast<Uint8*>(surface->pixels) +
                            std::size_t(area.top) * m_scale * surface->pitch +
                            std::size_t(area.left) * m_scale * bytes_per_pixel;
        upscale(m_converted.data(), pitch, area.width(), area.height(), bytes_per_pixel,
                destination, surface->pitch, m_scale);
    }

    void translate(forms::Host& host, const SDL_Event& e) {
        forms::Event out;
        out.time_ms = now_ms();
        out.shift = toolkit_shift(SDL_GetModState());
        switch (e.type) {
        case SDL_QUIT:
            out.type = forms::Event::Type::Close;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.type = forms::Event::Type::Close;
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL made a new window surface: the whole frame goes on it,
                // laid out for the new size (full screen and back).
                m_whole_frame_next = true;
                m_expose_pending = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_expose_pending = true;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_MOVED)
                fit_frame_into_work_area();
            if (m_reader && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                m_reader->window_active(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            return;
        case SDL_MOUSEMOTION:
            out.type = forms::Event::Type::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            to_form(out.x, out.y);
            out.button = toolkit_buttons(e.motion.state);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? forms::Event::Type::MouseDown
                                                     : forms::Event::Type::MouseUp;
            out.x = e.button.x;
            out.y = e.button.y;
            to_form(out.x, out.y);
            out.button = toolkit_button(e.button.button);
            if (out.button == 0) return;
            break;
        case SDL_MOUSEWHEEL:
            out.type = forms::Event::Type::Wheel;
            out.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            out.button = mouse_state(out.x, out.y);
            if (out.wheel == 0) return;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
                    (e.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0)
                    toggle_full_screen();
                return;
            }
            out.type =
                e.type == SDL_KEYDOWN ? forms::Event::Type::KeyDown : forms::Event::Type::KeyUp;
            out.key = toolkit_key(e.key.keysym.sym);
            out.shift = toolkit_shift(SDL_Keymod(e.key.keysym.mod));
            if (out.key == 0) return;
            break;
        case SDL_TEXTINPUT:
            // What the keys typed, a character at a time (a menu's first letters).
            out.type = forms::Event::Type::Text;
            for (std::size_t pos = 0; e.text.text[pos] != 0;) {
                out.text = unicode::decode_utf8(e.text.text, pos);
                host.post(out);
            }
            return;
        default:
            return;
        }
        host.post(out);
    }

    SDL_Window* m_window;
    int m_scale;
    int m_width, m_height; // the form's pixels
    std::vector<Uint8> m_converted;
    std::vector<SDL_Rect> m_rects; // the areas of one present, for one window update
    bool m_full_screen = false;
    bool m_by_window_manager = false; // full screen as the window manager's state
    SDL_Rect m_saved{};      // the window's place and size before full screen
    bool m_blocks;           // each form pixel a block of m_scale; else resampled into m_shown
    gfx::IntRect m_shown;    // where the form lies in the window, when resampled
    gfx::AreaWeights m_across, m_down;
    gfx::PixelVector m_resampled;
    bool m_whole_frame_next = true;
    bool m_expose_pending = false;
    bool m_frame_checked = false; // the window manager's frame has been fitted in
    bool m_captured = false;
    ScreenReaderBridge* m_reader = nullptr;
    int m_display_fd = -1; // the X connection's, watched with the bus
};

void report_no_display(const forms::Form& form) {
    const std::string name = form.Caption().empty() ? std::string("This program") : form.Caption();
    std::fprintf(stderr, "%s needs a graphical display, but none could be opened.\n", name.c_str());
}

bool set_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Starts SDL's video on a display the user can see. Left to itself, SDL falls
// back to drivers that draw nowhere ("offscreen", "dummy"), and its Wayland
// probe prints to stderr when there is no Wayland session: so the drivers
// are chosen here from the session's own variables, unless the user named
// one in SDL_VIDEODRIVER.
bool start_video() {
    if (set_in_environment("SDL_VIDEODRIVER")) return SDL_Init(SDL_INIT_VIDEO) == 0;
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    const struct {
        const char* variable;
        const char* driver;
    } sessions[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
    for (const auto& session : sessions) {
        if (!set_in_environment(session.variable)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, session.driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    }
    return false;
#else
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    return !invisible;
#endif
}

struct SdlSession {
    bool ok = start_video();
    ~SdlSession() { SDL_Quit(); }
};

struct WindowOwner {
    SDL_Window* window;
    ~WindowOwner() {
        if (window != nullptr) SDL_DestroyWindow(window);
    }
};

// The window's scale and client area: the user's KESTAVAR_SCALE if set, else
// the display's density (the desktop's Xft.dpi, else what SDL reads from the
// display), reduced until the window fits the display's usable area (the
// work area the desktop's panels leave); where it does not fit even at 1,
// the largest client area of its proportions that does.
struct WindowSize {
    int scale = 1;
    gfx::ClientSize client;
};
WindowSize window_size(int width, int height) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const char* setting = std::getenv("KESTAVAR_SCALE");
    double dpi = 0;
    if (setting == nullptr || !scale_from_setting(setting)) {
        dpi = x_resource_dpi();
        if (dpi <= 0) {
            float horizontal = 0;
            if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0) dpi = horizontal;
        }
    }
    WindowSize size;
    size.scale = gfx::window_scale(setting, dpi, width, height, usable.w, usable.h);
    size.client = gfx::client_size(width, height, size.scale, usable.w, usable.h);
    return size;
}

// Centred on its display where it fits; where it does not, with its caption
// bar and top-left corner on the screen (see placement.h).
void place_on_screen(SDL_Window* window, int width, int height) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
        SDL_GetDisplayBounds(display, &usable) != 0)
        return;
    FrameSize frame; // known only once a window manager has framed the window; zero before
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = {};
    const Position p = place_window({usable.x, usable.y, usable.w, usable.h}, width, height, frame);
    SDL_SetWindowPosition(window, p.x, p.y);
}

} // namespace

int run(forms::Form& form) {
    // A click that activates the window is also a click on what lies under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The frame is copied as it is: the window system's own framebuffer
    // (shared memory on X11) is quicker to start than a GL renderer and does
    // not rebuild the window behind our back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A teaching program has no business keeping the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    exit_quietly_when_display_is_lost(form.Caption().c_str());
    SdlSession sdl;
    if (!sdl.ok) {
        report_no_display(form);
        return 1;
    }
    const WindowSize size =
        window_size(std::max(1, form.client_width_px()), std::max(1, form.client_height_px()));
    const int scale = size.scale;
    const int width = size.client.width, height = size.client.height;
    WindowOwner owner{SDL_CreateWindow(form.Caption().c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                       std::max(1, height), SDL_WINDOW_HIDDEN)};
    if (owner.window == nullptr) {
        report_no_display(form);
        return 1;
    }
    place_on_screen(owner.window, width, height);
    set_icons(owner.window, form.Icons());
    // After the surface exists: creating it may reset the window's hints.
    SDL_GetWindowSurface(owner.window);
    fix_window_decorations(owner.window, width, height);

    SdlBackend backend(owner.window, scale, form.client_width_px(), form.client_height_px(),
                       size.client);
    // The screen reader's view of the window, only while one listens.
    const std::unique_ptr<ScreenReaderBridge> reader =
        ScreenReaderBridge::start(form, [window = owner.window, scale] {
            ScreenReaderBridge::Placement at;
            SDL_GetWindowPosition(window, &at.x, &at.y);
            at.scale = scale;
            return at;
        });
    backend.listen_to(reader.get());
    forms::SetVoiceMaker(speech_dispatcher_voice());
    forms::run(form, backend);
    forms::SetVoicing(false);
    forms::SetVoiceMaker({});
    closing_the_window();
    return 0;
}

} // namespace desktop
