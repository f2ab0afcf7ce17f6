// The keyboard's point and the focus mark. Which pictures take the keyboard
// is kept beside the window table, like their words for screen readers.

#include "platform/forms/keyboard.h"

#include "platform/forms/host.h"

#include <algorithm>
#include <map>

namespace forms {

namespace {

// Keyed by window handle, so an entry can outlast its control; lookups therefore check control_of
// as well.
std::map<HWND, gfx::IntRect>& pointers() {
    static std::map<HWND, gfx::IntRect> areas;
    return areas;
}

constexpr COLORREF kGround = gfx::RGB(0, 0, 0);
constexpr COLORREF kDot = gfx::RGB(255, 255, 255);
constexpr int kMarkGap = 1; // pixels of ground between the picture and its mark

bool takes_keys(const Control& c) {
    return c.takes_keys() || keyboard_pointer_area(c.hWnd());
}

// Adds a parent before its children. A hidden or disabled control is skipped with everything
// inside it, and the root itself is never added.
void collect_key_takers(const Control& c, std::vector<Control*>& order) {
    for (Control* child : c.children()) {
        if (!child->Visible() || !child->Enabled()) continue;
        if (takes_keys(*child)) order.push_back(child);
        collect_key_takers(*child, order);
    }
}

} // namespace

std::vector<Control*> tab_order(const Control& root) {
    std::vector<Control*> order;
    collect_key_takers(root, order);
    return order;
}

// Only queues the keys, so the focus has not moved yet when this returns true. Escape comes first
// to give a known start: the third control in the order gets Escape and then two Tabs.
bool focus_as_keys_would(const Control& root, HWND control) {
    Host* host = Host::current();
    const std::vector<Control*> order = tab_order(root);
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const Control* c) { return c->hWnd() == control; });
    if (!host || at == order.end()) return false;
    Event key;
    key.type = Event::Type::KeyDown;
    key.key = Key::Escape;
    host->post(key);
    key.key = Key::Tab;
    for (auto i = order.begin(); i != at; ++i)
        host->post(key);
    return true;
}

void SetKeyboardPointer(HWND picture, const gfx::IntRect& area) {
    if (!control_of(picture) || area.empty()) return;
    // Drops entries whose control is gone, so the map does not keep them for good.
    std::erase_if(pointers(), [](const auto& entry) { return !control_of(entry.first); });
    pointers()[picture] = area;
}

std::optional<gfx::IntRect> keyboard_pointer_area(HWND control) {
    const auto it = pointers().find(control);
    if (it == pointers().end() || !control_of(control)) return std::nullopt;
    return it->second;
}

// The area must not be empty: right and bottom lie outside it, so an empty one would give clamp a
// lower bound above its upper one.
KeyboardPoint::KeyboardPoint(const gfx::IntRect& area, int start_x, int start_y)
    : m_area(area), m_x(std::clamp(start_x, area.left, area.right - 1)),
      m_y(std::clamp(start_y, area.top, area.bottom - 1)) {}

bool KeyboardPoint::move(int key, int shift) {
    const int step = (shift & vbShiftMask) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (key) {
    case Key::Left:
        dx = -step;
        break;
    case Key::Right:
        dx = step;
        break;
    case Key::Up:
        dy = -step;
        break;
    case Key::Down:
        dy = step;
        break;
    default:
        return false;
    }
    // With left 0 and right 360, Shift+Right from 355 reaches 365 and is held at 359. The result
    // is still true, since the key was an arrow.
    m_x = std::clamp(m_x + dx, m_area.left, m_area.right - 1);
    m_y = std::clamp(m_y + dy, m_area.top, m_area.bottom - 1);
    return true;
}

void KeyboardPoint::follow(int x, int y) {
    // Outside the area the point keeps its last place instead of sliding to the edge.
    if (!m_area.contains(x, y)) return;
    m_x = x;
    m_y = y;
}

gfx::IntRect focus_mark_bounds(const gfx::IntRect& client) {
    // A client spanning 10 to 20 gives 8 to 22: dots in columns 8 and 21, ground in 9 and 20.
    const int d = kMarkGap + 1;
    return {client.left - d, client.top - d, client.right + d, client.bottom + d};
}

void draw_focus_mark(gfx::Bitmap& frame, const gfx::IntRect& client, const gfx::IntRect& clip) {
    const gfx::IntRect ring = focus_mark_bounds(client);
    const gfx::IntRect area = clip.intersected(frame.rect()).intersected(ring);
    if (area.empty()) return;
    // Dots where x + y is even, in form pixels, as a checked brush lays them.
    auto dot = [&](int x, int y) {
        // Parity comes from form coordinates, not from the ring's corner, so pieces drawn under
        // different clips join into one pattern.
        if (!area.contains(x, y) || (x + y) % 2 != 0) return;
        if (frame.pixel(x, y) == kGround) frame.set_pixel(x, y, kDot);
    };
    for (int x = ring.left; x < ring.right; ++x) {
        dot(x, ring.top);
        dot(x, ring.bottom - 1);
    }
    // The corners belong to the rows above, so the sides start one pixel in.
    for (int y = ring.top + 1; y < ring.bottom - 1; ++y) {
        dot(ring.left, y);
        dot(ring.right - 1, y);
    }
}

} // namespace forms

namespace forms {

void Form::set_focus_mark(std::optional<gfx::IntRect> client) {
    if (client == m_focus_mark) return;
    // The old ring is marked before its position is overwritten, so that its dots get repainted
    // away.
    if (m_focus_mark) mark_dirty(focus_mark_bounds(*m_focus_mark));
    m_focus_mark = client;
    if (m_focus_mark) mark_dirty(focus_mark_bounds(*m_focus_mark));
}

} // namespace forms
