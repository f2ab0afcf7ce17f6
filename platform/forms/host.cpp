// The event loop of one form: the run, the queue, the re-entrant yield, the
// held-button ticks, mouse routing (capture, then the frontmost window under
// the pointer), the keys, and putting what changed on screen.

#include "platform/forms/host.h"
#include "platform/forms/menu.h"
#include "platform/forms/host_testing.h"
#include "platform/forms/voicing.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace forms {

namespace {
Host* g_current = nullptr;
std::function<void(const Event&)> g_after_each_event;

int to_int(double v) {
    return int(std::clamp(v, -2147483648.0, 2147483647.0));
}
} // namespace

void run(Form& form, Backend& backend) {
    Host host(form, backend);
    host.load();
    backend.show();
    host.present_now();
    while (!host.close_requested()) {
        host.wait_for_input();
        host.do_events();
        backend.set_capture(host.wants_window_capture());
        host.present_if_changed();
        if (backend.take_exposed()) host.present_now();
    }
    backend.set_capture(false);
}

Host::Host(Form& form, Backend& backend)
    : m_form(form), m_backend(backend), m_last_tick_ms(backend.now_ms()) {
    m_previous = g_current;
    g_current = this;
}

Host::~Host() {
    if (g_current == this) g_current = m_previous;
}

Host* Host::current() {
    return g_current;
}

void HostTesting::after_each_event(std::function<void(const Event&)> after) {
    g_after_each_event = std::move(after);
}

void ToggleFullScreen() {
    if (Host* h = Host::current()) h->backend().toggle_full_screen();
}

bool FullScreen() {
    Host* h = Host::current();
    return h && h->backend().full_screen();
}

void DoEvents() {
    if (Host* h = Host::current()) h->do_events();
}

void Host::post(const Event& e) {
    Event stamped = e;
    if (stamped.time_ms == 0) stamped.time_ms = m_backend.now_ms();
    m_queue.push_back(stamped);
}

void Host::wait_for_input() {
    // An announcement waiting for a run of changes to pause is said when it
    // is due, the wait ending then at the latest.
    const std::optional<std::uint64_t> due = announcement_due_ms();
    const auto wait_at_most = [&](int timeout_ms) {
        if (due) {
            const std::uint64_t now = m_backend.now_ms();
            const int until_due = *due > now ? int(std::min<std::uint64_t>(*due - now, 1u << 30)) : 0;
            if (timeout_ms < 0 || until_due < timeout_ms) timeout_ms = until_due;
        }
        m_backend.wait(timeout_ms);
        if (due) say_due_announcement(m_backend.now_ms());
    };
    // Ticks run only while a button is held: an idle window costs nothing.
    if (!m_backend.button_held()) {
        wait_at_most(Backend::kForever);
        m_last_tick_ms = m_backend.now_ms();
        return;
    }
    const std::uint64_t since = m_backend.now_ms() - m_last_tick_ms;
    wait_at_most(since >= kTickIntervalMs ? 0 : int(kTickIntervalMs - since));
    // What waits in the window system is taken before a tick is decided on: a
    // busy moment (a slow machine pausing right after the press) may have let
    // the release arrive, and the held state the window system reported before
    // this pump is stale then. A tick made from it would come first and repeat.
    m_backend.pump_os_events(*this);
    const std::uint64_t now = m_backend.now_ms();
    // A button let go ends the repeats: its release is next.
    if (now - m_last_tick_ms < kTickIntervalMs || !m_backend.button_held() ||
        release_waiting())
        return;
    Event tick;
    tick.type = Event::Type::Tick;
    tick.time_ms = now;
    post(tick);
    m_last_tick_ms = now;
}

bool Host::release_waiting() const {
    return std::any_of(m_queue.begin(), m_queue.end(), [](const Event& e) {
        return e.type == Event::Type::MouseUp && e.button == vbLeftButton;
    });
}

void Host::do_events() {
    if (m_close_requested) return;
    // A handler that yields may be entered again by the events it yields to, and
    // so on; past a modest depth the events wait for an outer yield instead, so a
    // burst of input can never exhaust the stack.
    if (m_depth >= kMaxYieldDepth) return;
    ++m_depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    give_way_before_yield();
    m_backend.pump_os_events(*this);
    // Handlers may post more events or yield themselves: a nested call carries
    // on with the same queue, and this loop then finds it shorter or empty.
    while (!m_queue.empty()) {
        const Event e = m_queue.front();
        m_queue.pop_front();
        dispatch(e);
        if (g_after_each_event) g_after_each_event(e);
        if (m_close_requested) {
            m_queue.clear();
            return;
        }
    }
    present_if_changed();
}

void Host::present_if_changed() {
    if (m_form.compose_dirty(&m_composed).empty()) return;
    m_backend.present_areas(m_form.composed_framebuffer(), m_composed);
}

void Host::present_now() {
    m_form.compose_dirty();
    m_backend.present(m_form.composed_framebuffer(), {0, 0, m_form.width_px(), m_form.height_px()});
}

void Host::load() {
    m_loading = true;
    call_handler(m_form.Load);
    m_loading = false;
}

void Host::present_area(const gfx::IntRect& area) {
    if (m_loading) {
        // Nothing is on screen yet: a frame of only this area would be the
        // window's first, soon covered in full by the real first frame.
        m_form.show_drawing_within(area);
        return;
    }
    give_way_before_refresh();
    // Within `area` only what may have changed is composed and presented; what
    // waits elsewhere must stay waiting: composing it now would leave it in the
    // framebuffer but never on screen.
    if (m_form.compose_refreshed(area, &m_composed).empty()) return;
    m_backend.present_areas(m_form.composed_framebuffer(), m_composed);
}

HWND GetFocus() {
    Host* h = Host::current();
    Control* c = h ? h->focus() : nullptr;
    return c ? c->hWnd() : 0;
}

Control* Host::focus() {
    const std::vector<Control*> order = tab_order(m_form);
    for (Control* c : order)
        if (c->hWnd() == m_focus) return c;
    // A focus that was hidden, disabled or closed goes back to the first, and
    // its mark with it.
    if (m_focus != 0) {
        m_focus = 0;
        m_form.set_focus_mark(std::nullopt);
    }
    return order.empty() ? nullptr : order.front();
}

void Host::set_focus(Control* c) {
    Control* before = focus();
    m_focus = c ? c->hWnd() : 0;
    // The mark rings the picture's client area, or the control itself (the
    // slider), once the keys have put the focus there.
    std::optional<gfx::IntRect> mark;
    if (c && keyboard_pointer_area(c->hWnd()))
        mark = static_cast<Container*>(c)->client_rect_on_form();
    else if (c)
        mark = c->rect_on_form();
    m_form.set_focus_mark(mark);
    if (c != before) tell_focus(c ? c->hWnd() : 0);
}

KeyboardPoint& Host::point_of(Control& picture) {
    auto it = m_points.find(picture.hWnd());
    if (it == m_points.end()) {
        // The middle of the picture, until the mouse or the keys move it.
        const auto& box = static_cast<Container&>(picture);
        it = m_points
                 .emplace(picture.hWnd(),
                          KeyboardPoint(*keyboard_pointer_area(picture.hWnd()),
                                        box.client_width_px() / 2, box.client_height_px() / 2))
                 .first;
    }
    return it->second;
}

void Host::key_down(const Event& e) {
    Control* focused = focus();
    if (e.key == Key::F8) {
        ToggleVoicing();
        return;
    }
    if (e.key == Key::Menu || (e.key == Key::F10 && (e.shift & vbShiftMask))) {
        // The window's menu, at the middle of what has the keys.
        const gfx::IntRect box = focused ? focused->rect_on_form() : m_form.rect_in_parent();
        call_handler(m_form.ContextMenu, focused ? focused->hWnd() : 0, box.left + box.width() / 2,
                     box.top + box.height() / 2, true);
        return;
    }
    if (!focused) return;
    if (e.key == Key::Tab) {
        const std::vector<Control*> order = tab_order(m_form);
        const auto at = std::find(order.begin(), order.end(), focused) - order.begin();
        const auto n = std::ptrdiff_t(order.size());
        const auto next = (e.shift & vbShiftMask) ? (at + n - 1) % n : (at + 1) % n;
        set_focus(order[std::size_t(next)]);
        return;
    }
    if (e.key == Key::Escape) {
        set_focus(tab_order(m_form).front());
        return;
    }
    if (keyboard_pointer_area(focused->hWnd())) {
        point_with_keys(*focused, e);
        return;
    }
    focused->key_down(e.key);
}

// The keys make the mouse's events at the point, next in the queue, so that
// they take the mouse's road: the capture, the control under the point, the
// press that yields as a click does.
void Host::point_with_keys(Control& picture, const Event& e) {
    KeyboardPoint& point = point_of(picture);
    const gfx::IntRect client = static_cast<Container&>(picture).client_rect_on_form();
    const int x = client.left + point.x(), y = client.top + point.y();
    const auto made = [](Event::Type type, int at_x, int at_y, int button) {
        Event made = mouse_event(type, at_x, at_y, button);
        made.from_keys = true;
        return made;
    };
    if (point.move(e.key, e.shift)) {
        m_queue.push_front(
            made(Event::Type::MouseMove, client.left + point.x(), client.top + point.y(), 0));
    } else if (e.key == Key::Return || e.key == Key::Space) {
        m_queue.push_front(made(Event::Type::MouseUp, x, y, vbLeftButton));
        m_queue.push_front(made(Event::Type::MouseDown, x, y, vbLeftButton));
    }
}

void Host::move_keyboard_point(HWND picture, int x, int y) {
    Control* c = control_of(picture);
    if (!c || !keyboard_pointer_area(picture)) return;
    point_of(*c).follow(x, y);
}

void MoveKeyboardPoint(HWND picture, int x, int y) {
    if (Host* h = Host::current()) h->move_keyboard_point(picture, x, y);
}

bool Host::wants_window_capture() const {
    return GetCapture() != 0 && !m_keys_point;
}

Control* Host::mouse_target(int x, int y) {
    if (HWND holder = GetCapture()) return control_of(holder);
    return m_form.hit_test(x, y);
}

void Host::dispatch(const Event& e) {
    if (e.type != Event::Type::Close)
        if (Popup* popup = m_form.popup()) {
            if (e.type != Event::Type::FocusOut) {
                to_popup(*popup, e);
                return;
            }
            // The keyboard left the window: a menu or a note shown over it
            // goes, choosing nothing, as a window system's own menus do; the
            // window then loses the keyboard as it does without one.
            m_form.show_popup(nullptr);
        }
    switch (e.type) {
    case Event::Type::Close:
        m_close_requested = true;
        m_queue.clear();
        return;
    case Event::Type::Tick: {
        Control* c = control_of(m_held);
        if (!c || !c->tick(e.time_ms)) m_held = 0;
        return;
    }
    case Event::Type::KeyDown:
        key_down(e);
        return;
    case Event::Type::KeyUp:
    case Event::Type::Text:
        return;
    case Event::Type::FocusOut: {
        const std::vector<Control*> order = tab_order(m_form);
        if (!order.empty()) set_focus(order.front());
        m_focus = 0;
        m_form.set_focus_mark(std::nullopt);
        return;
    }
    case Event::Type::Wheel:
        if (Control* c = mouse_target(e.x, e.y)) c->wheel(e.wheel);
        return;
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
        dispatch_mouse(e);
        return;
    }
}

// While a popup is shown it takes every key and mouse event, and the
// program's answer to what it chose runs once it is done with the event.
void Host::to_popup(Popup& popup, const Event& e) {
    switch (e.type) {
    case Event::Type::KeyDown:
        call_handler(popup.key_down(e.key, e.shift));
        return;
    case Event::Type::Text:
        call_handler(popup.text(e.text));
        return;
    case Event::Type::MouseDown:
        m_buttons |= e.button;
        m_popup_buttons |= e.button;
        call_handler(popup.mouse(e));
        return;
    case Event::Type::MouseUp:
        m_buttons &= ~e.button;
        m_popup_buttons &= ~e.button;
        if (m_buttons == 0) m_press_capture = 0;
        call_handler(popup.mouse(e));
        return;
    case Event::Type::MouseMove:
        call_handler(popup.mouse(e));
        return;
    case Event::Type::Tick:
        m_held = 0; // a press held on a control ended when the popup came
        return;
    default:
        return;
    }
}

void Host::dispatch_mouse(const Event& e) {
    // The release of a press the popup took (one that closed it) is the
    // popup's too: the control under it saw no press.
    if (e.type == Event::Type::MouseUp && (m_popup_buttons & e.button)) {
        m_popup_buttons &= ~e.button;
        m_buttons &= ~e.button;
        return;
    }
    m_keys_point = e.from_keys;
    if (e.type == Event::Type::MouseDown) m_buttons |= e.button;
    if (e.type == Event::Type::MouseUp) m_buttons &= ~e.button;

    const bool captured = GetCapture() != 0;
    Control* target = mouse_target(e.x, e.y);
    // The keyboard's point follows the mouse over a picture it points at.
    if (target && e.type == Event::Type::MouseMove && keyboard_pointer_area(target->hWnd())) {
        const gfx::IntRect client = static_cast<Container*>(target)->client_rect_on_form();
        point_of(*target).follow(to_int(double(e.x) - client.left),
                                 to_int(double(e.y) - client.top));
    }
    if (target && e.type == Event::Type::MouseDown && !captured) {
        // A press keeps the mouse until the last button is let go, as a
        // window system does for the window under the pointer.
        SetCapture(target->hWnd());
        m_press_capture = target->hWnd();
    }

    if (target) {
        if (e.type == Event::Type::MouseDown && e.button == vbLeftButton) m_held = target->hWnd();
        if (e.type == Event::Type::MouseDown && e.button == vbRightButton)
            m_right_press = target->hWnd();
        target->mouse(e, m_buttons);
    }

    if (e.type == Event::Type::MouseUp && m_buttons == 0 && m_press_capture) {
        if (GetCapture() == m_press_capture) ReleaseCapture();
        m_press_capture = 0;
    }
    // A right click asks for the window's menu as the button comes up, where
    // it comes up, once the control it was pressed on has had its release.
    if (e.type == Event::Type::MouseUp && e.button == vbRightButton && m_right_press) {
        const HWND pressed = std::exchange(m_right_press, 0);
        if (!e.from_keys && m_form.rect_in_parent().contains(e.x, e.y))
            call_handler(m_form.ContextMenu, pressed, e.x, e.y, false);
    }
}

// Each a function of its own with std::function's call inlined into it, so
// that the call into the program is made here and nowhere else.
[[gnu::noinline, gnu::flatten]] void call_handler(const std::function<void()>& handler) {
    if (handler) handler();
}

[[gnu::noinline, gnu::flatten]] void call_handler(const Form::ContextMenuHandler& handler,
                                                  HWND control, int x, int y, bool by_keys) {
    if (handler) handler(control, x, y, by_keys);
}

[[gnu::noinline, gnu::flatten]] void call_handler(MouseHandler handler, int button, int shift,
                                                  double x, double y) {
    if (handler) handler(button, shift, x, y);
}

} // namespace forms
