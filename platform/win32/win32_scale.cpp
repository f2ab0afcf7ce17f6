// The Windows window's scale and its painting at that scale.
//
// The calls that know of each screen's DPI came with Windows 10; the program
// also runs on older Windows, so it looks them up by name and, where they are
// missing, takes the system's one DPI instead.

#include "platform/win32/win32_scale.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win32/windows_api.h"

namespace win32 {
namespace {

// user32's function `name`, or null on a Windows without it.
template <class Function> Function user32_function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using SetProcessDpiAwarenessContextFunction = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// The awareness context "per monitor, version 2", as Windows numbers it.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(LONG_PTR(-4));

unsigned dpi_of(HWND window) {
    if (auto get_dpi = user32_function<GetDpiForWindowFunction>("GetDpiForWindow")) {
        if (const UINT dpi = get_dpi(window)) return dpi;
    }
    HDC dc = GetDC(window);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    if (dc != nullptr) ReleaseDC(window, dc);
    return dpi > 0 ? unsigned(dpi) : 96;
}

// What the frame (caption and borders) adds to the client area at `dpi`.
SIZE frame_extra(HWND window, unsigned dpi) {
    const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
    const DWORD ex_style = DWORD(GetWindowLongW(window, GWL_EXSTYLE));
    RECT outer{0, 0, 100, 100};
    auto adjust = user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    if (!(adjust && adjust(&outer, style, FALSE, ex_style, dpi)))
        AdjustWindowRectEx(&outer, style, FALSE, ex_style);
    return SIZE{outer.right - outer.left - 100, outer.bottom - outer.top - 100};
}

} // namespace

void declare_dpi_awareness() {
    if (auto set = user32_function<SetProcessDpiAwarenessContextFunction>(
            "SetProcessDpiAwarenessContext")) {
        set(kPerMonitorAwareV2); // fails, harmlessly, when the manifest has said so
        return;
    }
    SetProcessDPIAware(); // the system's DPI, on Windows before 10
}

WindowSize window_size(void* handle, unsigned dpi, int width, int height) {
    HWND window = static_cast<HWND>(handle);
    if (dpi == 0) dpi = dpi_of(window);
    int usable_width = 0, usable_height = 0;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const SIZE extra = frame_extra(window, dpi);
        usable_width = int(monitor.rcWork.right - monitor.rcWork.left) - int(extra.cx);
        usable_height = int(monitor.rcWork.bottom - monitor.rcWork.top) - int(extra.cy);
        // A work area smaller than the frame alone still fits scale 1.
        if (usable_width <= 0 || usable_height <= 0) usable_width = usable_height = 1;
    }
    WindowSize size;
    size.scale = gfx::window_scale(std::getenv("KESTAVAR_SCALE"), double(dpi), width, height,
                                   usable_width, usable_height);
    size.client = gfx::client_size(width, height, size.scale, usable_width, usable_height);
    return size;
}

gfx::IntRect form_area(int left, int top, int right, int bottom, int scale) {
    if (scale <= 1) return {left, top, right, bottom};
    // The last physical pixel of the rectangle is right - 1: its form pixel is the last one.
    return {gfx::to_form_pixel(left, scale), gfx::to_form_pixel(top, scale),
            gfx::to_form_pixel(right - 1, scale) + 1, gfx::to_form_pixel(bottom - 1, scale) + 1};
}

// The toolkit's frames hold 0x00BBGGRR in each 32-bit pixel; these masks let
// GDI read them as they are.
struct FrameFormat {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

void FramePainter::paint(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& wanted, int scale) {
    const gfx::IntRect area = wanted.intersected(frame.rect());
    if (area.empty() || dc == nullptr) return;
    scale = std::max(1, scale);
    const int width = area.width() * scale, height = area.height() * scale;
    // Rows of `row_pixels` pixels, read as a top-down picture of their own.
    FrameFormat format{};
    format.header.biSize = sizeof(BITMAPINFOHEADER);
    format.header.biHeight = -height;
    format.header.biPlanes = 1;
    format.header.biBitCount = 32;
    format.header.biCompression = BI_BITFIELDS;
    format.masks[0] = 0x000000FF; // red
    format.masks[1] = 0x0000FF00; // green
    format.masks[2] = 0x00FF0000; // blue
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&format);
    if (scale == 1) {
        // The frame's own rows, from the area's left edge.
        format.header.biWidth = frame.width();
        SetDIBitsToDevice(static_cast<HDC>(dc), area.left, area.top, DWORD(width), DWORD(height),
                          area.left, 0, 0, UINT(height), frame.rows(area.top, area.bottom), info,
                          DIB_RGB_COLORS);
        return;
    }
    m_scaled.resize(std::size_t(width) * height);
    gfx::upscale(reinterpret_cast<const std::uint8_t*>(frame.rows(area.top, area.bottom) + area.left),
                 frame.width() * 4, area.width(), area.height(), 4,
                 reinterpret_cast<std::uint8_t*>(m_scaled.data()), width * 4, scale);
    format.header.biWidth = width;
    SetDIBitsToDevice(static_cast<HDC>(dc), area.left * scale, area.top * scale, DWORD(width),
                      DWORD(height), 0, 0, 0, UINT(height), m_scaled.data(), info, DIB_RGB_COLORS);
}

void FramePainter::paint_on_screen(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& wanted,
                                   int screen_width, int screen_height, bool whole) {
    paint_resampled(dc, frame, wanted,
                    gfx::fit_on_screen(frame.width(), frame.height(), screen_width, screen_height),
                    screen_width, screen_height, whole);
}

void FramePainter::paint_resampled(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& wanted,
                                   const gfx::IntRect& shown, int screen_width, int screen_height,
                                   bool whole) {
    if (shown.empty() || dc == nullptr) return;
    if (m_across.size() != frame.width() || m_across.shown() != shown.width())
        m_across = gfx::AreaWeights(frame.width(), shown.width());
    if (m_down.size() != frame.height() || m_down.shown() != shown.height())
        m_down = gfx::AreaWeights(frame.height(), shown.height());
    if (whole) {
        // The black around the window: the four bands beside and above and below it.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT bands[] = {{0, 0, screen_width, shown.top},
                              {0, shown.bottom, screen_width, screen_height},
                              {0, shown.top, shown.left, shown.bottom},
                              {shown.right, shown.top, screen_width, shown.bottom}};
        for (const RECT& band : bands)
            if (band.right > band.left && band.bottom > band.top)
                FillRect(static_cast<HDC>(dc), &band, black);
    }
    const gfx::IntRect changed = whole ? frame.rect() : wanted.intersected(frame.rect());
    if (changed.empty()) return;
    gfx::IntRect area;
    m_across.screen_span(changed.left, changed.right, area.left, area.right);
    m_down.screen_span(changed.top, changed.bottom, area.top, area.bottom);
    if (area.empty()) return;
    m_scaled.resize(std::size_t(area.width()) * area.height());
    gfx::resample_area(frame.rows(0, frame.height()), frame.width(), m_across, m_down, area,
                       m_scaled.data(), area.width());
    FrameFormat format{};
    format.header.biSize = sizeof(BITMAPINFOHEADER);
    format.header.biWidth = area.width();
    format.header.biHeight = -area.height();
    format.header.biPlanes = 1;
    format.header.biBitCount = 32;
    format.header.biCompression = BI_BITFIELDS;
    format.masks[0] = 0x000000FF;
    format.masks[1] = 0x0000FF00;
    format.masks[2] = 0x00FF0000;
    SetDIBitsToDevice(static_cast<HDC>(dc), shown.left + area.left, shown.top + area.top,
                      DWORD(area.width()), DWORD(area.height()), 0, 0, 0, UINT(area.height()),
                      m_scaled.data(), reinterpret_cast<const BITMAPINFO*>(&format),
                      DIB_RGB_COLORS);
}

} // namespace win32
