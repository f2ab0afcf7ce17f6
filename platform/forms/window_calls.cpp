// The window-handle table and the calls that act on windows by handle:
// window regions and the mouse capture.

#include "platform/forms/control.h"
#include "platform/forms/window_handles.h"

#include <unordered_map>

namespace forms {

namespace {

// The first handle; they go up in fours and are never reused.
constexpr HWND kFirstWindow = 0x00010010;

struct WindowTable {
    std::unordered_map<HWND, Control*> controls;
    // Handles are never reused, so a handle kept past its window's life names nothing.
    HWND next = kFirstWindow;
    HWND capture = 0;
};

WindowTable& windows() {
    static WindowTable table;
    return table;
}

} // namespace

namespace detail {

HWND register_window(Control* c) {
    WindowTable& t = windows();
    HWND h = t.next;
    t.next += 4;
    if (t.next < kFirstWindow) t.next = kFirstWindow; // wrapped after four billion windows
    t.controls[h] = c;
    return h;
}

void forget_window(HWND hwnd) {
    WindowTable& t = windows();
    t.controls.erase(hwnd);
    if (t.capture == hwnd) t.capture = 0;
}

void release_capture_of(HWND hwnd) {
    if (windows().capture == hwnd) windows().capture = 0;
}

} // namespace detail

Control* control_of(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    auto& table = windows().controls;
    auto it = table.find(hwnd);
    return it == table.end() ? nullptr : it->second;
}

HRGN window_region_of(HWND hwnd) {
    Control* c = control_of(hwnd);
    return c ? c->m_window_rgn : 0;
}

gfx::BOOL SetWindowRgn(HWND hwnd, HRGN rgn, gfx::BOOL /*redraw*/) {
    Control* c = control_of(hwnd);
    if (!c) {
        // The region was handed over; with no window to take it, it is released here.
        if (rgn) gfx::DeleteObject(rgn);
        return gfx::FALSE;
    }
    const gfx::Region* region = rgn ? gfx::region_of(rgn) : nullptr;
    if (rgn && !region) return gfx::FALSE; // a handle that names no region changes nothing
    if (c->m_window_rgn && c->m_window_rgn != rgn) gfx::DeleteObject(c->m_window_rgn);
    c->m_window_rgn = rgn;
    c->m_window_region = region ? *region : gfx::Region();
    c->m_window_holes = {};
    // Always repaint: a stale shape on screen would disagree with the hit tests.
    c->invalidate();
    return gfx::TRUE;
}

HWND SetCapture(HWND hwnd) {
    Control* c = control_of(hwnd);
    if (!c || !c->shown()) return 0;
    WindowTable& t = windows();
    const HWND previous = GetCapture();
    t.capture = hwnd;
    return previous;
}

gfx::BOOL ReleaseCapture() {
    windows().capture = 0;
    return gfx::TRUE;
}

HWND GetCapture() {
    WindowTable& t = windows();
    if (t.capture) {
        Control* c = control_of(t.capture);
        if (!c || !c->shown()) t.capture = 0; // a hidden or destroyed holder loses it
    }
    return t.capture;
}

} // namespace forms
