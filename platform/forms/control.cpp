// Controls and containers: geometry and units, visibility, and the scale a
// container measures its children in; frames are containers with nothing more.

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/window_handles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace forms {

namespace {

// Pixel coordinates stay within the range the region code accepts, so sums of
// two never overflow whatever a caller sets.
constexpr int kCoordLimit = gfx::Region::kCoordLimit;

int clamp_px(double v) {
    return std::clamp(gfx::round_to_i32(v), -kCoordLimit, kCoordLimit);
}

bool finite(double v) {
    return std::isfinite(v);
}

// Twips and pixels are fixed scales; a user scale spreads its extent over
// the client area.
double fixed_units_per_pixel(ScaleMode mode) {
    return mode == ScaleMode::Pixels ? 1.0 : kTwipsPerPixel;
}
double user_units_per_pixel(double extent, int client_px) {
    return (client_px > 0 && extent != 0) ? extent / client_px : 1.0;
}

} // namespace

Picture make_picture(gfx::Bitmap pixels, std::vector<std::uint8_t> alpha) {
    auto data = std::make_shared<PictureData>();
    const std::size_t count =
        std::size_t(std::max(0, pixels.width())) * std::max(0, pixels.height());
    // An alpha plane of the wrong size would be read out of bounds: treat it as absent.
    if (alpha.size() != count) alpha.clear();
    if (std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a >= 128; }))
        alpha.clear();
    data->pixels = std::move(pixels);
    data->alpha = std::move(alpha);
    return data;
}

// --- Control ---------------------------------------------------------------

Control::Control(std::string name, bool windowed) : m_name(std::move(name)) {
    if (windowed) m_hwnd = detail::register_window(this);
}

Control::Control(const Control& other)
    : m_name(other.m_name), m_left(other.m_left), m_top(other.m_top), m_width(other.m_width),
      m_height(other.m_height), m_visible(other.m_visible), m_enabled(other.m_enabled) {
    if (other.windowed()) m_hwnd = detail::register_window(this);
}

Control::~Control() {
    if (m_hwnd) detail::forget_window(m_hwnd);
    if (m_window_rgn) gfx::DeleteObject(m_window_rgn);
}

Form* Control::form() const {
    const Control* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c->as_form();
}

bool Control::shown() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (!c->m_visible) return false;
    return true;
}

void Control::SetLeft(double v) {
    set_geometry(v, m_top, m_width, m_height);
}
void Control::SetTop(double v) {
    set_geometry(m_left, v, m_width, m_height);
}
void Control::SetWidth(double v) {
    set_geometry(m_left, m_top, v, m_height);
}
void Control::SetHeight(double v) {
    set_geometry(m_left, m_top, m_width, v);
}
void Control::Move(double left, double top) {
    set_geometry(left, top, m_width, m_height);
}
void Control::Move(double left, double top, double width, double height) {
    set_geometry(left, top, width, height);
}

void Control::set_geometry(double left, double top, double width, double height) {
    // Bad numbers leave the control where it was; a negative size is an empty box.
    if (!finite(left)) left = m_left;
    if (!finite(top)) top = m_top;
    if (!finite(width)) width = m_width;
    if (!finite(height)) height = m_height;
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (left == m_left && top == m_top && width == m_width && height == m_height) return;
    const bool resized = width != m_width || height != m_height;
    // While the window is built, before its first frame, everything waits to
    // be repainted anyway: where the control was and is need not be worked out.
    const Form* f = form();
    const bool marking = f && !f->wholly_dirty();
    const gfx::IntRect before = marking ? visible_box() : gfx::IntRect{};
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    forget_layout();
    if (marking) {
        const gfx::IntRect after = visible_box();
        // A control moved by a little (the large map following the mouse)
        // marks one box holding both places: what shows of it is worked out once.
        if (!before.intersected(after).empty()) {
            mark_shown_part(before.united(after));
        } else {
            mark_shown_part(before);
            mark_shown_part(after);
        }
    }
    if (resized) geometry_changed();
}

void Control::SetVisible(bool v) {
    if (v == m_visible) return;
    m_visible = v;
    if (!v && m_hwnd) detail::release_capture_of(m_hwnd);
    invalidate();
}

void Control::SetEnabled(bool v) {
    if (v == m_enabled) return;
    m_enabled = v;
    if (!v && m_hwnd) detail::release_capture_of(m_hwnd);
    invalidate();
}

gfx::IntRect Control::rect_in_parent() const {
    if (m_layout.in_parent_known) return m_layout.in_parent;
    const Container* p = m_parent;
    const int left = p ? p->to_pixels_x(m_left) : clamp_px(m_left / kTwipsPerPixel);
    const int top = p ? p->to_pixels_y(m_top) : clamp_px(m_top / kTwipsPerPixel);
    const int width = p ? p->to_pixels_x(m_width) : clamp_px(m_width / kTwipsPerPixel);
    const int height = p ? p->to_pixels_y(m_height) : clamp_px(m_height / kTwipsPerPixel);
    m_layout.in_parent = {left, top, left + std::max(0, width), top + std::max(0, height)};
    m_layout.in_parent_known = true;
    return m_layout.in_parent;
}

void Control::forget_layout() {
    m_layout.in_parent_known = false;
    m_layout.client_known = false;
    for (Control* c : m_children)
        c->forget_layout();
}

gfx::IntRect Control::rect_on_form() const {
    const gfx::IntRect r = rect_in_parent();
    if (!m_parent) return r;
    const gfx::IntRect client = m_parent->client_rect_on_form();
    return r.translated(client.left, client.top);
}

Control::PixelSize Control::placement_pixel() const {
    if (!m_parent) return {kTwipsPerPixel, kTwipsPerPixel};
    return {m_parent->units_per_pixel_x(), m_parent->units_per_pixel_y()};
}

double Control::units_per_pixel_x() const {
    return kTwipsPerPixel;
}

double Control::units_per_pixel_y() const {
    return kTwipsPerPixel;
}

Control* Control::hit(int, int, const gfx::IntRect&) {
    return this;
}

void Control::take_unshown_drawing(const gfx::IntRect&, Damage&) {}
void Control::mouse(const Event&, int) {}
void Control::wheel(int) {}
void Control::key_down(int) {}
bool Control::tick(std::uint64_t) {
    return false;
}

const gfx::Region& Control::window_holes(int width, int height) const {
    Holes& h = m_window_holes;
    if (h.width != width || h.height != height) {
        h.width = width;
        h.height = height;
        h.region = gfx::Region::rect(0, 0, width, height).subtracted(m_window_region);
    }
    return h.region;
}

gfx::IntRect Control::visible_box() const {
    gfx::IntRect r = rect_on_form();
    for (const Container* p = parent(); p; p = p->parent())
        r = r.intersected(p->client_rect_on_form());
    return r;
}

// A change shows only where no window in front hides the control: the windowed
// siblings before it (all of them, for a windowless control, which is painted
// below every window of its container), and so on up the tree. Each paints all
// of its box within its window region, so what is behind never shows there.
// Where the shown part is not one rectangle, the form composes that shape and
// presents the boxes around its pieces.
void Control::invalidate() {
    const Form* f = form();
    if (!f || f->wholly_dirty()) return;
    mark_shown_part(visible_box());
}

void Control::mark_shown_part(const gfx::IntRect& box) {
    if (box.empty()) return;
    Form* f = form();
    if (!f || f->wholly_dirty()) return;
    // The windows in front that cover part of the box: rectangles, and windows
    // with a region.
    struct Shaped {
        const Control* window;
        gfx::IntRect outer, cover;
    };
    std::vector<gfx::IntRect> covers;
    std::vector<Shaped> shaped;
    for (const Control* c = this; c->m_parent; c = c->m_parent) {
        const Container& parent = *c->m_parent;
        const gfx::IntRect client = parent.client_rect_on_form();
        for (const Control* s : parent.children()) {
            if (s == c && c->windowed()) break; // the ones after it are behind
            if (s == c || !s->windowed() || !s->m_visible) continue;
            const gfx::IntRect outer = s->rect_in_parent().translated(client.left, client.top);
            const gfx::IntRect cover = outer.intersected(client).intersected(box);
            if (cover.empty()) continue;
            if (s->has_window_region()) {
                shaped.push_back({s, outer, cover});
            } else {
                if (cover == box) return; // hidden all over
                covers.push_back(cover);
            }
        }
    }
    std::optional<gfx::Region> shown; // all of `box` until something in front hides part of it
    // Through the first window with a region (the binocular panel over the
    // large map), the box shows where it is beyond the window's box, and in
    // the window's holes: a clip of those, without a merge over its shape.
    if (!shaped.empty()) {
        const Shaped& s = shaped.front();
        gfx::Region through = s.window->window_holes(s.outer.width(), s.outer.height())
                                  .intersected(s.cover.translated(-s.outer.left, -s.outer.top));
        through.translate_by(s.outer.left, s.outer.top);
        shown = gfx::Region::rect(box.left, box.top, box.right, box.bottom)
                    .subtracted(s.cover)
                    .united(through);
        if (shown->empty()) return;
        shaped.erase(shaped.begin());
    }
    // Then the rectangles, while what shows is still a few bands, and the
    // other windows with a region last: each costs the bands it has there.
    for (const gfx::IntRect& cover : covers) {
        if (!shown) shown = gfx::Region::rect(box.left, box.top, box.right, box.bottom);
        *shown = shown->subtracted(cover);
        if (shown->empty()) return;
    }
    for (const Shaped& s : shaped) {
        gfx::Region hidden =
            s.window->m_window_region.intersected(s.cover.translated(-s.outer.left, -s.outer.top));
        hidden.translate_by(s.outer.left, s.outer.top);
        if (!shown) shown = gfx::Region::rect(box.left, box.top, box.right, box.bottom);
        *shown = shown->subtracted(hidden);
        if (shown->empty()) return;
    }
    if (shown)
        f->mark_dirty(std::move(*shown));
    else
        f->mark_dirty(box);
}

// --- Container -------------------------------------------------------------

void Container::SetBackColor(COLORREF c) {
    if (c == m_back_colour) return;
    m_back_colour = c;
    invalidate();
    back_colour_changed();
}

double Container::units_per_pixel_x() const {
    if (m_scale_mode != ScaleMode::User) return fixed_units_per_pixel(m_scale_mode);
    return user_units_per_pixel(m_scale_width, client_width_px());
}

double Container::units_per_pixel_y() const {
    if (m_scale_mode != ScaleMode::User) return fixed_units_per_pixel(m_scale_mode);
    return user_units_per_pixel(m_scale_height, client_height_px());
}

void Container::mouse(const Event& e, int buttons_held) {
    const gfx::IntRect client = client_rect_on_form();
    const double x = (double(e.x) - client.left) * units_per_pixel_x();
    const double y = (double(e.y) - client.top) * units_per_pixel_y();
    const MouseHandler& handler = e.type == Event::Type::MouseMove   ? MouseMove
                                  : e.type == Event::Type::MouseDown ? MouseDown
                                                                     : MouseUp;
    const int button = e.type == Event::Type::MouseMove ? buttons_held : e.button;
    call_handler(handler, button, e.shift, x, y);
}

void Container::take_unshown_drawing(const gfx::IntRect& area, Damage& out) {
    for (Control* c : m_children)
        c->take_unshown_drawing(area, out);
}

void Container::SetScaleMode(ScaleMode m) {
    if (m == m_scale_mode) return;
    if (m == ScaleMode::User) {
        // The user scale starts as the current one, so nothing moves yet.
        m_scale_width = ScaleWidth();
        m_scale_height = ScaleHeight();
    }
    m_scale_mode = m;
    forget_layout();
    invalidate();
    Container::geometry_changed();
}

double Container::ScaleWidth() const {
    switch (m_scale_mode) {
    case ScaleMode::Twips:
        return client_width_px() * kTwipsPerPixel;
    case ScaleMode::Pixels:
        return client_width_px();
    case ScaleMode::User:
        return m_scale_width;
    }
    return 0;
}

double Container::ScaleHeight() const {
    switch (m_scale_mode) {
    case ScaleMode::Twips:
        return client_height_px() * kTwipsPerPixel;
    case ScaleMode::Pixels:
        return client_height_px();
    case ScaleMode::User:
        return m_scale_height;
    }
    return 0;
}

void Container::SetScaleWidth(double units) {
    if (!finite(units) || units == 0) return;
    // Setting one extent makes the scale a user scale; the other keeps its
    // current extent, so a twips panel keeps measuring heights in twips.
    if (m_scale_mode != ScaleMode::User) {
        m_scale_height = ScaleHeight();
        m_scale_mode = ScaleMode::User;
    }
    m_scale_width = units;
    forget_layout();
    invalidate();
    Container::geometry_changed();
}

void Container::SetScaleHeight(double units) {
    if (!finite(units) || units == 0) return;
    if (m_scale_mode != ScaleMode::User) {
        m_scale_width = ScaleWidth();
        m_scale_mode = ScaleMode::User;
    }
    m_scale_height = units;
    forget_layout();
    invalidate();
    Container::geometry_changed();
}

int Container::client_width_px() const {
    return std::max(0, rect_in_parent().width() - 2 * border_px());
}

int Container::client_height_px() const {
    return std::max(0, rect_in_parent().height() - 2 * border_px());
}

gfx::IntRect Container::client_rect_on_form() const {
    if (m_layout.client_known) return m_layout.client_on_form;
    const gfx::IntRect outer = rect_on_form();
    const int b = border_px();
    m_layout.client_on_form = {outer.left + b, outer.top + b, outer.left + b + client_width_px(),
                               outer.top + b + client_height_px()};
    m_layout.client_known = true;
    return m_layout.client_on_form;
}

int Container::to_pixels_x(double units) const {
    return clamp_px(units / units_per_pixel_x());
}
int Container::to_pixels_y(double units) const {
    return clamp_px(units / units_per_pixel_y());
}

void Container::adopt(std::unique_ptr<Control> child) {
    Control* c = child.get();
    c->m_parent = this;
    c->forget_layout();
    m_children.push_back(c);
    m_owned.list.push_back(std::move(child));
    c->geometry_changed();
    c->invalidate();
}

void Container::geometry_changed() {
    // Children measure in this container's units; a user scale stretches with
    // the client area, so their pixel boxes may have moved.
    for (Control* c : m_children)
        c->geometry_changed();
}

Control* Container::add_copy(const Control& prototype, std::string name) {
    std::unique_ptr<Control> copy = prototype.clone();
    if (!copy) return nullptr; // a window cannot be an element of a control array
    copy->m_name = std::move(name);
    copy->m_visible = false;
    Control* raw = copy.get();
    adopt(std::move(copy));
    raw->start_as_copy();
    return raw;
}

// --- Frame -----------------------------------------------------------------

Frame::Frame(std::string name) : Container(std::move(name), true) {}

} // namespace forms
