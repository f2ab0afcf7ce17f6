// The event loop of one form: the queue, the re-entrant yield, mouse routing
// (capture, then the frontmost window under the pointer), the keyboard focus,
// and putting what changed on screen.

#include "platform/forms/forms.h"

#include <algorithm>

namespace forms {

namespace {
Host* g_current = nullptr;

int to_int(double v) {
    return int(std::clamp(v, -2147483648.0, 2147483647.0));
}

HScrollBar* first_scroll_bar(const Container& c) {
    for (Control* child : c.children()) {
        if (!child->Visible() || !child->Enabled()) continue;
        if (child->kind() == Control::Kind::HScrollBar) return static_cast<HScrollBar*>(child);
        if (child->kind() == Control::Kind::Frame || child->kind() == Control::Kind::PictureBox)
            if (HScrollBar* s = first_scroll_bar(static_cast<const Container&>(*child))) return s;
    }
    return nullptr;
}
} // namespace

Host::Host(Form& form, Backend& backend) : m_form(form), m_backend(backend) {
    m_previous = g_current;
    g_current = this;
}

Host::~Host() {
    if (g_current == this) g_current = m_previous;
}

Host* Host::current() {
    return g_current;
}

void DoEvents() {
    if (Host* h = Host::current()) h->do_events();
}

void Host::post(const Event& e) {
    Event stamped = e;
    if (stamped.time_ms == 0) stamped.time_ms = m_backend.now_ms();
    m_queue.push_back(stamped);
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
    m_backend.pump_os_events(*this);
    // Handlers may post more events or yield themselves: a nested call carries
    // on with the same queue, and this loop then finds it shorter or empty.
    while (!m_queue.empty()) {
        const Event e = m_queue.front();
        m_queue.pop_front();
        dispatch(e);
        if (m_close_requested) {
            m_queue.clear();
            return;
        }
    }
    present_if_changed();
}

void Host::present_if_changed() {
    const gfx::IntRect dirty = m_form.compose_dirty();
    if (!dirty.empty()) m_backend.present(m_form.framebuffer(), dirty);
}

void Host::present_now() {
    m_form.compose_dirty();
    m_backend.present(m_form.framebuffer(), {0, 0, m_form.width_px(), m_form.height_px()});
}

void Host::present_area(const gfx::IntRect& area) {
    m_backend.before_refresh();
    const gfx::IntRect done = m_form.compose_area(area);
    // Only `done` is presented, so what else waits must stay waiting: composing it
    // now would leave it in the framebuffer but never on screen.
    if (!done.empty()) m_backend.present(m_form.composed_framebuffer(), done);
}

HScrollBar* Host::focused_scroll_bar() const {
    return first_scroll_bar(m_form);
}

Control* Host::mouse_target(int x, int y) {
    if (HWND holder = GetCapture()) return control_of(holder);
    return m_form.hit_test(x, y);
}

void Host::dispatch(const Event& e) {
    switch (e.type) {
    case Event::Type::Close:
        m_close_requested = true;
        m_queue.clear();
        return;
    case Event::Type::Tick: {
        Control* c = control_of(m_scroll_bar_held);
        if (!c || c->kind() != Control::Kind::HScrollBar) {
            m_scroll_bar_held = 0;
            return;
        }
        auto* bar = static_cast<HScrollBar*>(c);
        bar->tick(e.time_ms);
        if (!bar->pressed()) m_scroll_bar_held = 0;
        return;
    }
    case Event::Type::KeyDown:
        if (HScrollBar* bar = focused_scroll_bar()) bar->key_down(e.key);
        return;
    case Event::Type::KeyUp:
        return;
    case Event::Type::Wheel: {
        Control* c = mouse_target(e.x, e.y);
        if (c && c->kind() == Control::Kind::HScrollBar)
            static_cast<HScrollBar*>(c)->wheel(e.wheel);
        return;
    }
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
        dispatch_mouse(e);
        return;
    }
}

void Host::dispatch_mouse(const Event& e) {
    if (e.type == Event::Type::MouseDown) m_buttons |= e.button;
    if (e.type == Event::Type::MouseUp) m_buttons &= ~e.button;

    const bool captured = GetCapture() != 0;
    Control* target = mouse_target(e.x, e.y);
    if (target && e.type == Event::Type::MouseDown && !captured) {
        // A press keeps the mouse until the last button is let go, as a
        // window system does for the window under the pointer.
        SetCapture(target->hWnd());
        m_press_capture = target->hWnd();
    }

    if (target && target->kind() == Control::Kind::HScrollBar) {
        auto* bar = static_cast<HScrollBar*>(target);
        const gfx::IntRect r = bar->rect_on_form();
        const int x = to_int(double(e.x) - r.left), y = to_int(double(e.y) - r.top);
        if (e.type == Event::Type::MouseDown && e.button == vbLeftButton) {
            m_scroll_bar_held = bar->hWnd();
            bar->mouse_down(x, y, e.time_ms);
        } else if (e.type == Event::Type::MouseMove) {
            bar->mouse_move(x, y);
        } else if (e.type == Event::Type::MouseUp && e.button == vbLeftButton) {
            bar->mouse_up(x, y);
        }
    } else if (target) {
        auto* c = static_cast<Container*>(target);
        const gfx::IntRect client = c->client_rect_on_form();
        const double x = (double(e.x) - client.left) * c->units_per_pixel_x();
        const double y = (double(e.y) - client.top) * c->units_per_pixel_y();
        const MouseHandler* handler = e.type == Event::Type::MouseMove   ? &c->MouseMove
                                      : e.type == Event::Type::MouseDown ? &c->MouseDown
                                                                         : &c->MouseUp;
        const int button = e.type == Event::Type::MouseMove ? m_buttons : e.button;
        if (*handler) {
            // The handler may replace itself; run a copy.
            const MouseHandler run = *handler;
            run(button, e.shift, x, y);
        }
    }

    if (e.type == Event::Type::MouseUp && m_buttons == 0 && m_press_capture) {
        if (GetCapture() == m_press_capture) ReleaseCapture();
        m_press_capture = 0;
    }
}

} // namespace forms
