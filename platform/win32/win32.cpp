// The form in a Win32 window: the window class and frame, Windows' messages
// as the toolkit's events, the framebuffer painted with GDI, and the clock
// and locale from Windows.
//
// windows.h comes last (windows_api.h): its macros (RGB, TRUE, RGN_AND,
// GM_ADVANCED, ...) would rewrite the drawing layer's own names, so every
// header of ours is read before it, and nothing below uses those names.

#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/win32/win32.h"

#include "platform/forms/wheel.h"
#include "platform/system/month_names.h"
#include "platform/win32/month_lookup.h"
#include "platform/win32/sapi_voice.h"
#include "platform/win32/uia.h"
#include "platform/win32/win32_scale.h"
#include "platform/win32/window_rules.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"
#include "platform/win32/wide_text.h"

namespace win32 {
namespace {

// The program's icon in the resources (the .exe's own icon too).
constexpr WORD kIconResource = 1;

// Sent when the window moves to a screen of another resolution. The window
// declares itself aware of that, so Windows never stretches its pixels: it
// takes that screen's scale itself.
constexpr UINT kDpiChangedMessage = 0x02E0;

// A caption and a close button, a border that does not resize: no
// minimise, maximise or sizing frame.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExStyle = 0;

const wchar_t kClassName[] = L"KestavarWindow";

std::string narrow(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

// One item of the user's locale as UTF-8; empty when Windows has none.
std::string locale_item(LCTYPE item) {
    wchar_t buffer[128];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 128);
    if (length <= 1) return {}; // the count includes the terminating zero
    return narrow(buffer, length - 1);
}

// The month-name questions, asked of Windows about the user's locale.
class WindowsCalendar final : public CalendarQuestions {
  public:
    std::string gregorian_month_name(int month) override {
        wchar_t buffer[128];
        const int length =
            GetCalendarInfoEx(LOCALE_NAME_USER_DEFAULT, CAL_GREGORIAN, nullptr,
                              CALTYPE(CAL_SMONTHNAME1 + (month - 1)), buffer, 128, nullptr);
        if (length <= 1) return {}; // the count includes the terminating zero
        return narrow(buffer, length - 1);
    }
    std::string locale_month_name(int month) override {
        return locale_item(LCTYPE(LOCALE_SMONTHNAME1 + (month - 1)));
    }
    unsigned locale_calendar() override {
        DWORD calendar = 0;
        const int length = GetLocaleInfoEx(
            LOCALE_NAME_USER_DEFAULT, LOCALE_ICALENDARTYPE | LOCALE_RETURN_NUMBER,
            reinterpret_cast<LPWSTR>(&calendar), sizeof(calendar) / sizeof(wchar_t));
        return length > 0 ? unsigned(calendar) : 0;
    }
};

class WindowsServices final : public sys::Services {
  public:
    // SYSTEMTIME is always a Gregorian date, whatever calendar the locale keeps.
    int current_month() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return (now.wMonth >= 1 && now.wMonth <= 12) ? int(now.wMonth) : 1;
    }

    // The nominative ("январь"), not the genitive used inside a date ("января"),
    // of the Gregorian calendar.
    std::string month_name(int month) override {
        if (month < 1 || month > 12) return {};
        WindowsCalendar windows;
        return month_names::shown(month, gregorian_month_name(month, windows));
    }

    std::string decimal_separator() override {
        const std::string separator = locale_item(LOCALE_SDECIMAL);
        return separator.empty() ? std::string(".") : separator;
    }
};

int toolkit_shift() {
    return forms::shift_keys(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                             GetKeyState(VK_MENU) < 0);
}

int toolkit_buttons(WPARAM key_state) {
    return forms::mouse_buttons(key_state & MK_LBUTTON, key_state & MK_RBUTTON,
                                key_state & MK_MBUTTON);
}

// Mouse positions are signed: with the capture held they go past the client area.
int signed_x(LPARAM l) {
    return int(short(LOWORD(l)));
}
int signed_y(LPARAM l) {
    return int(short(HIWORD(l)));
}

// Sizes and moves the window so that its client area is exactly
// `client_width` x `client_height`, its top-left corner at `x`, `y`.
// Windows' own frame arithmetic is a first guess; the client rectangle it then
// reports corrects whatever the frame (or its theme) adds beyond it.
void place_window(HWND window, int x, int y, int client_width, int client_height) {
    RECT outer{0, 0, client_width, client_height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    if (GetClientRect(window, &client) &&
        (client.right != client_width || client.bottom != client_height)) {
        width += client_width - client.right;
        height += client_height - client.bottom;
        SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Centres the window on the work area of the screen it is on (the taskbar left out).
void centre_window(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer{};
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
        !GetWindowRect(window, &outer))
        return;
    const RECT& work = monitor.rcWork;
    const Point p =
        centred_position({int(work.left), int(work.top), int(work.right), int(work.bottom)},
                         outer.right - outer.left, outer.bottom - outer.top);
    SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

class Win32Backend final : public forms::Backend {
  public:
    // The window's client area is the form at `scale`: every form pixel a
    // scale x scale block of screen pixels, every position mapped back; or,
    // on a screen too small for it, the form shrunk to fit, area averaged.
    Win32Backend(HWND window, const forms::Form& form, const WindowSize& size)
        : m_window(window), m_form(form) {
        take_size(size);
    }

    // Returns when a message arrives that was not there at the last look.
    void wait(int timeout_ms) override {
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms < 0 ? INFINITE : DWORD(timeout_ms),
                                    QS_ALLINPUT, 0);
    }

    // The window procedure turns the messages into events as they are
    // dispatched; messages Windows sends at other times wait for the next pump.
    void pump_os_events(forms::Host& host) override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::vector<forms::Event> arrived;
        arrived.swap(m_arrived);
        for (const forms::Event& e : arrived)
            host.post(e);
    }

    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        HDC dc = GetDC(m_window);
        if (dc == nullptr) return;
        if (m_full_screen)
            m_painter.paint_on_screen(dc, frame, dirty, m_screen.width(), m_screen.height(), false);
        else if (!m_blocks)
            m_painter.paint_resampled(dc, frame, dirty, m_shown, m_shown.width(), m_shown.height(),
                                      false);
        else
            m_painter.paint(dc, frame, dirty, m_scale);
        ReleaseDC(m_window, dc);
    }

    std::uint64_t now_ms() override { return GetTickCount64(); }

    // The buttons as the input queue knows them, up to the last message taken.
    bool button_held() override {
        return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 ||
               GetKeyState(VK_MBUTTON) < 0;
    }

    void set_capture(bool held) override {
        const bool holding = ::GetCapture() == m_window;
        if (held && !holding)
            ::SetCapture(m_window);
        else if (!held && holding)
            ::ReleaseCapture();
    }

    void show() override { ShowWindow(m_window, SW_SHOWNORMAL); }

    // From now on the screen reader's messages go to `reader` first.
    void listen_to(UiAutomation* reader) { m_reader = reader; }

    // Where a rectangle of the form is on the screen, as the window shows it now.
    gfx::IntRect on_screen(const gfx::IntRect& box) const {
        POINT origin{0, 0};
        ClientToScreen(m_window, &origin);
        if (!m_blocks) {
            const auto x = [&](int at) {
                return int(origin.x + m_shown.left +
                           (long long)at * m_shown.width() / std::max(1, m_form.width_px()));
            };
            const auto y = [&](int at) {
                return int(origin.y + m_shown.top +
                           (long long)at * m_shown.height() / std::max(1, m_form.height_px()));
            };
            return {x(box.left), y(box.top), x(box.right), y(box.bottom)};
        }
        return {int(origin.x) + box.left * m_scale, int(origin.y) + box.top * m_scale,
                int(origin.x) + box.right * m_scale, int(origin.y) + box.bottom * m_scale};
    }

    LRESULT handle(UINT message, WPARAM w, LPARAM l) {
        if (m_reader) {
            std::intptr_t answer = 0;
            if (m_reader->handle(message, w, l, &answer)) return LRESULT(answer);
        }
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(m_window, &paint);
            const RECT& r = paint.rcPaint;
            if (m_full_screen)
                m_painter.paint_on_screen(dc, m_form.composed_framebuffer(), {}, m_screen.width(),
                                          m_screen.height(), true);
            else if (!m_blocks)
                m_painter.paint_resampled(dc, m_form.composed_framebuffer(), {}, m_shown,
                                          m_shown.width(), m_shown.height(), true);
            else
                m_painter.paint(dc, m_form.composed_framebuffer(),
                                form_area(r.left, r.top, r.right, r.bottom, m_scale), m_scale);
            EndPaint(m_window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1; // the frame covers every pixel
        case WM_CLOSE: {
            forms::Event e;
            e.type = forms::Event::Type::Close;
            post(e);
            return 0; // the run loop ends and destroys the window
        }
        case WM_MOUSEMOVE:
            post_mouse(forms::Event::Type::MouseMove, l, toolkit_buttons(w));
            return 0;
        case WM_LBUTTONDOWN:
            press(forms::vbLeftButton, l);
            return 0;
        case WM_RBUTTONDOWN:
            press(forms::vbRightButton, l);
            return 0;
        case WM_MBUTTONDOWN:
            press(forms::vbMiddleButton, l);
            return 0;
        case WM_LBUTTONUP:
            release(forms::vbLeftButton, l);
            return 0;
        case WM_RBUTTONUP:
            release(forms::vbRightButton, l);
            return 0;
        case WM_MBUTTONUP:
            release(forms::vbMiddleButton, l);
            return 0;
        case WM_MOUSEWHEEL: {
            const int notches = m_wheel.add(GET_WHEEL_DELTA_WPARAM(w));
            if (notches == 0) return 0;
            POINT p{signed_x(l), signed_y(l)}; // screen coordinates
            ScreenToClient(m_window, &p);
            forms::Event e;
            e.type = forms::Event::Type::Wheel;
            e.x = form_x(p.x);
            e.y = form_y(p.y);
            e.wheel = notches;
            e.button = toolkit_buttons(GET_KEYSTATE_WPARAM(w));
            post(e);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP: {
            if (w == VK_F11) {
                const bool first = (l & (LPARAM(1) << 30)) == 0; // not a repeat
                if (message == WM_KEYDOWN && first && !modifier_held()) toggle_full_screen();
                return 0;
            }
            const int key = forms::key_of_code(static_cast<long long>(w));
            if (key == 0) break;
            forms::Event e;
            e.type =
                message == WM_KEYDOWN ? forms::Event::Type::KeyDown : forms::Event::Type::KeyUp;
            e.key = key;
            e.shift = toolkit_shift(); // Shift+Tab, Shift+arrow
            post(e);
            return 0;
        }
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            // F10 is a system key: Windows sends it so even without Alt. With
            // Shift it asks for the window's menu; alone it keeps its usual
            // meaning, which goes to Windows.
            if (w != VK_F10 || GetKeyState(VK_SHIFT) >= 0) break;
            forms::Event e;
            e.type =
                message == WM_SYSKEYDOWN ? forms::Event::Type::KeyDown : forms::Event::Type::KeyUp;
            e.key = forms::Key::F10;
            e.shift = toolkit_shift();
            post(e);
            return 0;
        }
        case WM_CHAR: {
            // What the keys typed, in UTF-16: a character beyond the first
            // plane comes as two halves.
            const auto unit = char32_t(w & 0xFFFF);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                m_high_surrogate = unit;
                return 0;
            }
            char32_t c = unit;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (m_high_surrogate == 0) return 0;
                c = 0x10000 + ((m_high_surrogate - 0xD800) << 10) + (unit - 0xDC00);
            }
            m_high_surrogate = 0;
            if (c < 0x20 || c == 0x7F) return 0; // Return, Tab, Escape: keys of their own
            forms::Event e;
            e.type = forms::Event::Type::Text;
            e.text = c;
            post(e);
            return 0;
        }
        case WM_KILLFOCUS:
            m_wheel.reset();
            break;
        case WM_CAPTURECHANGED:
            // Another window took the mouse in the middle of a press (a system
            // dialog, Alt+Tab): the press ends here, as the release will
            // never reach us.
            if (reinterpret_cast<HWND>(l) != m_window) cancel_press();
            break;
        case kDpiChangedMessage: {
            // The new screen's scale, where Windows suggests; the same form pixels.
            if (m_full_screen) return 0; // full screen stays on its screen
            const RECT* suggested = reinterpret_cast<const RECT*>(l);
            take_size(window_size(m_window, LOWORD(w), m_form.width_px(), m_form.height_px()));
            place_window(m_window, suggested->left, suggested->top, m_shown.width(),
                         m_shown.height());
            InvalidateRect(m_window, nullptr, FALSE);
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(m_window, message, w, l);
    }

  private:
    // The client area the window takes out of full screen.
    void take_size(const WindowSize& size) {
        m_scale = size.scale;
        m_blocks = gfx::shows_blocks(size.client, m_form.width_px(), m_form.height_px(), m_scale);
        m_shown = {0, 0, size.client.width, size.client.height};
        m_client = m_shown;
    }

    // A client position as the form's pixel under it: at the window's scale,
    // or, shrunk to fit or in full screen, in the window as shown there.
    int form_x(int physical) const {
        return !m_blocks ? gfx::to_window_pixel(physical, m_shown.left, m_shown.width(),
                                                m_form.width_px())
                         : gfx::to_form_pixel(physical, m_scale);
    }
    int form_y(int physical) const {
        return !m_blocks ? gfx::to_window_pixel(physical, m_shown.top, m_shown.height(),
                                                m_form.height_px())
                         : gfx::to_form_pixel(physical, m_scale);
    }

    static bool modifier_held() {
        return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 ||
               GetKeyState(VK_MENU) < 0 || GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
    }

    // F11: the window without its frame covers the screen it is on, and back:
    // the same frame, size and place as before.
    bool full_screen() const override { return m_full_screen; }

    void toggle_full_screen() override {
        if (!m_full_screen) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
                return;
            m_saved_style = GetWindowLongW(m_window, GWL_STYLE);
            GetWindowRect(m_window, &m_saved_place);
            const RECT& r = monitor.rcMonitor;
            m_screen = {int(r.left), int(r.top), int(r.right), int(r.bottom)};
            m_shown = gfx::fit_on_screen(m_form.width_px(), m_form.height_px(), m_screen.width(),
                                         m_screen.height());
            m_full_screen = true;
            m_blocks = false;
            SetWindowLongW(m_window, GWL_STYLE, LONG((DWORD(m_saved_style) & ~DWORD(WS_CAPTION | WS_SYSMENU)) | WS_POPUP));
            SetWindowPos(m_window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        } else {
            m_full_screen = false;
            m_shown = m_client;
            m_blocks = gfx::shows_blocks({m_client.width(), m_client.height()}, m_form.width_px(),
                                         m_form.height_px(), m_scale);
            SetWindowLongW(m_window, GWL_STYLE, m_saved_style);
            const RECT& r = m_saved_place;
            SetWindowPos(m_window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOOWNERZORDER);
        }
        InvalidateRect(m_window, nullptr, FALSE);
    }

    void post(forms::Event e) {
        e.time_ms = now_ms();
        e.shift = toolkit_shift();
        m_arrived.push_back(e);
    }

    void post_mouse(forms::Event::Type type, LPARAM l, int button) {
        forms::Event e;
        e.type = type;
        e.x = form_x(signed_x(l));
        e.y = form_y(signed_y(l));
        e.button = button;
        post(e);
    }

    void press(int button, LPARAM l) {
        m_pressed |= button;
        post_mouse(forms::Event::Type::MouseDown, l, button);
    }

    void release(int button, LPARAM l) {
        m_pressed &= ~button;
        post_mouse(forms::Event::Type::MouseUp, l, button);
    }

    void cancel_press() {
        if (m_pressed == 0) return;
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(m_window, &p);
        for (int button : {forms::vbLeftButton, forms::vbRightButton, forms::vbMiddleButton}) {
            if ((m_pressed & button) == 0) continue;
            forms::Event e;
            e.type = forms::Event::Type::MouseUp;
            e.x = form_x(p.x);
            e.y = form_y(p.y);
            e.button = button;
            post(e);
        }
        m_pressed = 0;
    }

    HWND m_window;
    const forms::Form& m_form;
    int m_scale = 1;
    bool m_blocks = true;      // each form pixel a block of m_scale; else resampled into m_shown
    gfx::IntRect m_client;     // the client area out of full screen
    bool m_full_screen = false;
    char32_t m_high_surrogate = 0; // the first half of a character typed, until its second
    LONG m_saved_style = 0;    // the window's frame before full screen
    RECT m_saved_place{};      // and its place and size
    gfx::IntRect m_screen;     // the screen it is full on
    gfx::IntRect m_shown;      // where the form lies in the client area, when resampled
    FramePainter m_painter;
    std::vector<forms::Event> m_arrived; // turned into events, not yet posted
    forms::WheelAccumulator m_wheel{kWheelDelta};
    int m_pressed = 0; // buttons pressed in the window and not yet released
    UiAutomation* m_reader = nullptr;
};

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (backend == nullptr) return DefWindowProcW(window, message, w, l);
    return backend->handle(message, w, l);
}

// The system's own words for the last error, without the line break it ends with.
std::wstring last_error_text() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring out = length > 0 && text != nullptr ? std::wstring(text, length)
                                                     : L"error " + std::to_wstring(code);
    if (text != nullptr) LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' '))
        out.pop_back();
    return out;
}

// The program's icon at one size, from the .exe's resources.
struct Icon {
    HICON handle;
    Icon(HINSTANCE instance, int width, int height)
        : handle(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                               IMAGE_ICON, width, height, LR_DEFAULTCOLOR))) {}
    ~Icon() {
        if (handle != nullptr) DestroyIcon(handle);
    }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
};

int report_no_window(const forms::Form& form) {
    const std::wstring caption = widen(form.Caption());
    const std::wstring text = caption + L" cannot open its window: " + last_error_text();
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int run(forms::Form& form) {
    declare_dpi_awareness();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    // Not shared: a shared icon comes back at the size it was first loaded.
    const Icon large(instance, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    const Icon small(instance, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    window_class.hIcon = large.handle;
    window_class.hIconSm = small.handle;
    window_class.lpszClassName = kClassName;
    if (RegisterClassExW(&window_class) == 0) return report_no_window(form);

    const std::wstring caption = widen(form.Caption());
    HWND window = CreateWindowExW(kWindowExStyle, kClassName, caption.c_str(), kWindowStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, form.width_px(), form.height_px(),
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        const int status = report_no_window(form);
        UnregisterClassW(kClassName, instance);
        return status;
    }
    const WindowSize size = window_size(window, 0, form.width_px(), form.height_px());
    RECT where{};
    GetWindowRect(window, &where);
    place_window(window, where.left, where.top, size.client.width, size.client.height);
    centre_window(window);

    {
        Win32Backend backend(window, form, size);
        // The window for screen readers, ready when one first asks.
        const std::unique_ptr<UiAutomation> reader = UiAutomation::make(
            window, form, [&backend](const gfx::IntRect& box) { return backend.on_screen(box); });
        backend.listen_to(reader.get());
        forms::SetVoiceMaker(sapi_voice());
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&backend));
        forms::run(form, backend);
        forms::SetVoicing(false);
        forms::SetVoiceMaker({});
        reader->window_closing();
        backend.listen_to(nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    DestroyWindow(window);
    UnregisterClassW(kClassName, instance);
    return 0;
}

std::unique_ptr<sys::Services> make_services() {
    return std::make_unique<WindowsServices>();
}

} // namespace win32
