// Controls: geometry and units, the window-handle table, property setters, and
// the window calls (regions, capture) that act on windows by handle.

#include "platform/forms/forms.h"
#include "platform/forms/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace forms {

namespace {

// Pixel coordinates stay within the range the region code accepts, so sums of
// two never overflow whatever a caller sets.
constexpr int kCoordLimit = gfx::Region::kCoordLimit;

// Rounding comes before the clamp, so an oversized input ends at plus or minus kCoordLimit and a
// width or offset can still be added to it.
int clamp_px(double v) {
    return std::clamp(gfx::round_to_i32(v), -kCoordLimit, kCoordLimit);
}

// A persistent bitmap never grows beyond this, whatever size its panel is given;
// the panel's background shows beyond it.
constexpr int kMaxBitmapSide = 16384;
// This cap bites before the side limit does on large square panels: two full sides of 16384 would
// be sixteen times as many pixels.
constexpr long long kMaxBitmapPixels = 16LL << 20;

// Negative sizes become 0, and when the area is too large only the height gives way. For 5000 by
// 5000, 25,000,000 pixels exceed 16,777,216, so the height becomes 16,777,216 / 5000 = 3355 and
// the width stays 5000. The product is formed in long long so that it cannot overflow.
std::pair<int, int> bitmap_size_for(int w, int h) {
    w = std::clamp(w, 0, kMaxBitmapSide);
    h = std::clamp(h, 0, kMaxBitmapSide);
    if (w > 0 && (long long)w * h > kMaxBitmapPixels) h = int(kMaxBitmapPixels / w);
    return {w, h};
}

// Maps handles to controls without owning them. Constructors add the entries and ~Control removes
// them, so a pointer found here belongs to a control that still exists.
struct WindowTable {
    std::unordered_map<HWND, Control*> controls;
    // Handles are never reused, so a handle kept past its window's life names nothing.
    HWND next = 0x00010010;
    HWND capture = 0;
};

WindowTable& windows() {
    static WindowTable table;
    return table;
}

HWND register_window(Control* c) {
    WindowTable& t = windows();
    HWND h = t.next;
    t.next += 4;
    if (t.next < 0x00010010) t.next = 0x00010010; // wrapped after four billion windows
    t.controls[h] = c;
    return h;
}

bool finite(double v) {
    return std::isfinite(v);
}

// Twips and pixels are fixed scales; a user scale spreads its extent over
// the client area.
double fixed_units_per_pixel(ScaleMode mode) {
    return mode == ScaleMode::Pixels ? 1.0 : kTwipsPerPixel;
}
// An extent of 100 over 400 client pixels gives 0.25 units per pixel. With no client area, or an
// extent of 0, the answer is 1.0, which keeps the callers that divide by it away from zero.
double user_units_per_pixel(double extent, int client_px) {
    return (client_px > 0 && extent != 0) ? extent / client_px : 1.0;
}

} // namespace

// An empty alpha plane means an opaque picture to the drawing code, which then shares or blits the
// pixels whole. The count is taken before the pixels are moved away.
Picture make_picture(gfx::Bitmap pixels, std::vector<std::uint8_t> alpha) {
    auto data = std::make_shared<PictureData>();
    const std::size_t count =
        std::size_t(std::max(0, pixels.width())) * std::max(0, pixels.height());
    // An alpha plane of the wrong size would be read out of bounds: treat it as absent.
    if (alpha.size() != count) alpha.clear();
    // Drawing treats alpha as a yes or no at 128, so a plane with no value below that hides
    // nothing and is dropped, which opens the faster opaque paths.
    if (std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a >= 128; }))
        alpha.clear();
    data->pixels = std::move(pixels);
    data->alpha = std::move(alpha);
    return data;
}

// --- Control ---------------------------------------------------------------

Control::Control(std::string name, bool windowed) : m_name(std::move(name)) {
    if (windowed) m_hwnd = register_window(this);
}

// A copy gets a handle of its own, because two controls under one handle would break the table.
// The parent, the window region and its handle are left out: the region handle is deleted by its
// owner's destructor, so sharing it would delete it twice.
Control::Control(const Control& other)
    : m_name(other.m_name), m_left(other.m_left), m_top(other.m_top), m_width(other.m_width),
      m_height(other.m_height), m_visible(other.m_visible), m_enabled(other.m_enabled) {
    if (other.windowed()) m_hwnd = register_window(this);
}

// The handle leaves the table here, so later window calls with it find nothing, and a capture held
// by this control ends with it.
Control::~Control() {
    if (m_hwnd) {
        WindowTable& t = windows();
        t.controls.erase(m_hwnd);
        if (t.capture == m_hwnd) t.capture = 0;
    }
    if (m_window_rgn) gfx::DeleteObject(m_window_rgn);
}

// Climbs to the topmost control and asks it whether it is a form. A control not yet placed on one
// can yield null, so callers test the result.
Form* Control::form() const {
    const Control* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c->as_form();
}

// A control counts as shown only if it and every container above it are visible; its own flag
// alone does not decide.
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

// All position and size setters end here. SetWidth(-50) gives width 0, and SetWidth(NaN) falls
// back to the current width and so returns early with nothing repainted.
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
    // Invalidating before and after the assignment marks the old box and then the new one; without
    // the first call the control's old image would stay on screen.
    invalidate();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    invalidate();
    // A plain move skips this, since children are placed relative to the client area and their
    // sizes do not change with it.
    if (resized) geometry_changed();
}

void Control::SetVisible(bool v) {
    if (v == m_visible) return;
    m_visible = v;
    // Only this control's own capture is dropped here. If a child holds it, GetCapture notices
    // through shown() the next time it is asked.
    if (!v && m_hwnd && windows().capture == m_hwnd) windows().capture = 0;
    invalidate();
}

void Control::SetEnabled(bool v) {
    if (v == m_enabled) return;
    m_enabled = v;
    // GetCapture tests visibility but not the enabled flag, so a holder that is disabled has to
    // lose the capture at this point.
    if (!v && m_hwnd && windows().capture == m_hwnd) windows().capture = 0;
    invalidate();
}

// Position and size are stored in the parent's units, or in twips without a parent. The width is
// converted by itself rather than as right edge minus left edge, so moving a control cannot change
// its pixel size through rounding. A negative user scale turns lengths negative, and those become
// 0.
gfx::IntRect Control::rect_in_parent() const {
    const Container* p = m_parent;
    const int left = p ? p->to_pixels_x(m_left) : clamp_px(m_left / kTwipsPerPixel);
    const int top = p ? p->to_pixels_y(m_top) : clamp_px(m_top / kTwipsPerPixel);
    const int width = p ? p->to_pixels_x(m_width) : clamp_px(m_width / kTwipsPerPixel);
    const int height = p ? p->to_pixels_y(m_height) : clamp_px(m_height / kTwipsPerPixel);
    return {left, top, left + std::max(0, width), top + std::max(0, height)};
}

gfx::IntRect Control::rect_on_form() const {
    const gfx::IntRect r = rect_in_parent();
    if (!m_parent) return r;
    const gfx::IntRect client = m_parent->client_rect_on_form();
    return r.translated(client.left, client.top);
}

// A plain control measures in twips; Container answers by its scale mode instead.
double Control::units_per_pixel_x() const {
    return kTwipsPerPixel;
}

double Control::units_per_pixel_y() const {
    return kTwipsPerPixel;
}

// The base version accepts whatever point it is given without testing it.
Control* Control::hit(int, int, const gfx::IntRect&) {
    return this;
}

void Control::mouse(const Event&, int) {}
void Control::wheel(int) {}
void Control::key_down(int) {}
bool Control::tick(std::uint64_t) {
    return false;
}

// The part of the control's box that can show: its box clipped by the client
// areas of every container above it.
static gfx::IntRect visible_box(const Control& c) {
    gfx::IntRect r = c.rect_on_form();
    // Every ancestor is needed, not just the parent, because a panel may itself stick out of the
    // container that holds it.
    for (const Container* p = c.parent(); p; p = p->parent())
        r = r.intersected(p->client_rect_on_form());
    return r;
}

// Does nothing until the control is on a form, so setters may be called before it is adopted.
// Visibility is not tested, which lets SetVisible(false) mark the box that the control has just
// vacated.
void Control::invalidate() {
    if (Form* f = form()) f->mark_dirty(visible_box(*this));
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

// Turns form pixels into this container's units, measured from its client corner. With the client
// area starting at 50 and 0.25 units per pixel, an event at x = 90 reaches the handler as 10.
// Points outside the area give negative or oversized values.
void Container::mouse(const Event& e, int buttons_held) {
    const gfx::IntRect client = client_rect_on_form();
    const double x = (double(e.x) - client.left) * units_per_pixel_x();
    const double y = (double(e.y) - client.top) * units_per_pixel_y();
    const MouseHandler& handler = e.type == Event::Type::MouseMove   ? MouseMove
                                  : e.type == Event::Type::MouseDown ? MouseDown
                                                                     : MouseUp;
    // A move reports the mask of all buttons held, while a press or release reports the one button
    // that changed.
    const int button = e.type == Event::Type::MouseMove ? buttons_held : e.button;
    call_handler(handler, button, e.shift, x, y);
}

void Container::SetScaleMode(ScaleMode m) {
    if (m == m_scale_mode) return;
    if (m == ScaleMode::User) {
        // The user scale starts as the current one, so nothing moves yet.
        m_scale_width = ScaleWidth();
        m_scale_height = ScaleHeight();
    }
    // The mode changes only after the extents are read, because ScaleWidth and ScaleHeight answer
    // in the mode still in force.
    m_scale_mode = m;
    invalidate();
    // The qualified call skips a derived version such as PictureBox's. A new scale leaves the
    // client area's pixel size alone, so only the children have to be told.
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

// Zero is refused because it could not be divided by, but a negative extent is accepted and makes
// the axis run the other way.
void Container::SetScaleWidth(double units) {
    if (!finite(units) || units == 0) return;
    // Setting one extent makes the scale a user scale; the other keeps its
    // current extent, so a twips panel keeps measuring heights in twips.
    if (m_scale_mode != ScaleMode::User) {
        // Must precede the mode change: in User mode ScaleHeight would return the stored extent,
        // not the height currently in use.
        m_scale_height = ScaleHeight();
        m_scale_mode = ScaleMode::User;
    }
    m_scale_width = units;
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
    invalidate();
    Container::geometry_changed();
}

// The box is measured in the parent's units, so this container's own user scale can be computed
// from the result without the calls going round in a circle.
int Container::client_width_px() const {
    return std::max(0, rect_in_parent().width() - 2 * border_px());
}

int Container::client_height_px() const {
    return std::max(0, rect_in_parent().height() - 2 * border_px());
}

// The far edges come from the clamped client size. A box 1 pixel wide with a 1 pixel border
// therefore gives an empty rectangle, not one with its right edge left of its left.
gfx::IntRect Container::client_rect_on_form() const {
    const gfx::IntRect outer = rect_on_form();
    const int b = border_px();
    return {outer.left + b, outer.top + b, outer.left + b + client_width_px(),
            outer.top + b + client_height_px()};
}

// Serves for positions and lengths alike, since the scale has no origin offset: at 0.25 units per
// pixel, 40 units are 160 pixels.
int Container::to_pixels_x(double units) const {
    return clamp_px(units / units_per_pixel_x());
}
int Container::to_pixels_y(double units) const {
    return clamp_px(units / units_per_pixel_y());
}

// Takes ownership of a child that must not be null. m_children holds plain pointers for walking,
// and m_owned keeps the objects alive.
void Container::adopt(std::unique_ptr<Control> child) {
    Control* c = child.get();
    c->m_parent = this;
    m_children.push_back(c);
    m_owned.list.push_back(std::move(child));
    // Runs once the parent is set, because the child's numbers now count in this container's units
    // and its pixel size may differ.
    c->geometry_changed();
    c->invalidate();
}

void Container::geometry_changed() {
    // Children measure in this container's units; a user scale stretches with
    // the client area, so their pixel boxes may have moved.
    for (Control* c : m_children)
        c->geometry_changed();
}

// The copy is hidden before it is adopted, so it does not appear until someone makes it visible.
// The returned pointer is borrowed; this container owns the control.
Control* Container::add_copy(const Control& prototype, std::string name) {
    std::unique_ptr<Control> copy = prototype.clone();
    if (!copy) return nullptr; // a window cannot be an element of a control array
    copy->m_name = std::move(name);
    copy->m_visible = false;
    Control* raw = copy.get();
    adopt(std::move(copy));
    // Comes after adopt, so that the copy already has its parent and its pixel geometry when this
    // runs.
    raw->start_as_copy();
    return raw;
}

// --- Frame -----------------------------------------------------------------

Frame::Frame(std::string name) : Container(std::move(name), true) {}

// --- PictureBox ------------------------------------------------------------

PictureBox::PictureBox(std::string name) : Container(std::move(name), true) {
    sync_dc();
}

// Copies the pen and fill settings into the device context. A setter that changes one of them must
// call this, or drawing through the context would go on with the old value.
void PictureBox::sync_dc() {
    gfx::SetDCPen(m_surface.dc, m_fore_colour, m_draw_width);
    gfx::SetDCBrush(m_surface.dc, m_fill_colour, m_fill_style == FillStyle::Solid);
}

// True only for an opaque picture of exactly this size, the one case where its pixels can stand in
// for the whole bitmap.
bool PictureBox::picture_fills(int width, int height) const {
    return m_picture && m_picture->alpha.empty() && m_picture->pixels.width() == width &&
           m_picture->pixels.height() == height;
}

// Pictures sit at the top left and are neither stretched nor centred. An opaque 300 by 200 picture
// in a 400 by 200 bitmap is not covering, so the background is filled first and stays visible in
// the right-hand 100 columns.
void PictureBox::fill_with_picture(gfx::Bitmap& target, Refill refill) const {
    // An opaque picture of the bitmap's size becomes the bitmap: its pixels
    // are shared until something is drawn (a large map is held once, not
    // twice). Clearing a bitmap with pixels of its own, which is drawn on
    // again next, refills it in place instead, so that the drawing need not
    // copy it again.
    const bool keep = refill == Refill::InPlace && target.sole_owner();
    if (picture_fills(target.width(), target.height()) && !keep) {
        target = m_picture->pixels;
        return;
    }
    // An opaque picture that covers the whole bitmap hides the background.
    const bool covered = m_picture && m_picture->alpha.empty() &&
                         m_picture->pixels.width() >= target.width() &&
                         m_picture->pixels.height() >= target.height();
    if (!covered) target.fill(m_back_colour);
    if (!m_picture) return;
    const gfx::Bitmap& src = m_picture->pixels;
    const int w = std::min(src.width(), target.width());
    const int h = std::min(src.height(), target.height());
    if (m_picture->alpha.empty()) {
        target.blit(src, {0, 0, w, h}, 0, 0);
        return;
    }
    for (int y = 0; y < h; ++y) {
        COLORREF* out = target.row(y);
        const COLORREF* in = src.row(y);
        // Rows of the alpha plane are as long as the picture is wide, not as wide as the clipped
        // copy, so the step is src.width() rather than w.
        const std::uint8_t* a = m_picture->alpha.data() + std::size_t(y) * src.width();
        for (int x = 0; x < w; ++x)
            if (a[x] >= 128) out[x] = in[x];
    }
}

// Sizes the bitmap to the client area. The new one starts as picture or background and the old
// drawing goes on top, so shrinking from 400 to 300 columns and growing back shows a fresh fill in
// the last 100, not the lost drawing.
void PictureBox::geometry_changed() {
    const auto [w, h] = bitmap_size_for(client_width_px(), client_height_px());
    gfx::Bitmap& bitmap = m_surface.bitmap;
    if (w != bitmap.width() || h != bitmap.height()) {
        // The drawing survives a resize where the old and new bitmaps overlap.
        gfx::Bitmap resized;
        if (picture_fills(w, h)) {
            resized = m_picture->pixels;
        } else {
            resized = gfx::Bitmap(w, h);
            fill_with_picture(resized, Refill::Share);
        }
        resized.blit(bitmap, bitmap.rect(), 0, 0);
        bitmap = std::move(resized);
        // The bitmap now has other storage and another size, so the device context is pointed at
        // it again after the move.
        gfx::retarget_dc(m_surface.dc, &bitmap);
    }
    // Needed even when the bitmap kept its size, since the children's own pixel boxes may still
    // have to follow.
    Container::geometry_changed();
}

// Any value other than 0 counts as 1.
void PictureBox::SetBorderStyle(int style) {
    style = style == 0 ? 0 : 1;
    if (style == m_border_style) return;
    m_border_style = style;
    invalidate();
    if (m_auto_size && m_picture) SetAutoSize(true);
    // Without auto-size the outer box stays the same and set_geometry is not involved, yet the
    // client area inside the border may differ, so the bitmap is brought into line directly.
    geometry_changed();
}

// Calling this with true again is how SetPicture and SetBorderStyle refit the box. A 100 by 80
// picture with a border of 1 pixel makes a box of 102 by 82 pixels, stored in the parent's units.
// Turning it off keeps the current size.
void PictureBox::SetAutoSize(bool v) {
    m_auto_size = v;
    if (!v || !m_picture) return;
    const double ux = m_parent ? m_parent->units_per_pixel_x() : kTwipsPerPixel;
    const double uy = m_parent ? m_parent->units_per_pixel_y() : kTwipsPerPixel;
    const int b = 2 * border_px();
    set_geometry(m_left, m_top, (m_picture->pixels.width() + b) * ux,
                 (m_picture->pixels.height() + b) * uy);
}

void PictureBox::SetPicture(Picture p) {
    m_picture = std::move(p);
    if (m_auto_size) SetAutoSize(true);
    // Has to follow the resize, which carries the old drawing over into the new bitmap; filling
    // afterwards replaces that drawing with the new picture, or with plain background if there is
    // none.
    fill_with_picture(m_surface.bitmap, Refill::Share);
    invalidate();
}

// The result has no alpha plane, so it is an opaque picture of whatever is drawn at this moment.
Picture PictureBox::Image() const {
    return make_picture(m_surface.bitmap);
}

void PictureBox::Cls() {
    fill_with_picture(m_surface.bitmap, Refill::InPlace);
    invalidate();
}

// If the current host is showing this form, the visible part is handed to it at once; otherwise
// the area is only marked dirty.
void PictureBox::Refresh() {
    Form* f = form();
    if (!f) return;
    const gfx::IntRect r = visible_box(*this);
    if (r.empty()) return; // off-screen: nothing to show
    Host* host = Host::current();
    if (host && &host->form() == f)
        host->present_area(r);
    else
        f->mark_dirty(r);
}

void PictureBox::SetForeColor(COLORREF c) {
    m_fore_colour = c;
    sync_dc();
}

void PictureBox::SetDrawWidth(int w) {
    // Zero and negative widths become 1, so the pen has at least one pixel.
    m_draw_width = std::clamp(w, 1, 32767);
    sync_dc();
}

void PictureBox::SetFillColor(COLORREF c) {
    m_fill_colour = c;
    sync_dc();
}

void PictureBox::SetFillStyle(FillStyle s) {
    m_fill_style = s == FillStyle::Solid ? FillStyle::Solid : FillStyle::Transparent;
    sync_dc();
}

// The outline uses the colour passed in, not the fore colour. The radius follows the horizontal
// scale alone, so unequal scales still give a round circle: at 0.25 units per pixel across, a
// radius of 10 is 40 pixels. The absolute value covers a negative radius or scale.
void PictureBox::Circle(double x, double y, double radius, COLORREF colour) {
    if (!finite(x) || !finite(y) || !finite(radius)) return;
    const double ux = units_per_pixel_x();
    const double uy = units_per_pixel_y();
    gfx::CircleStyle style;
    style.outline = colour;
    style.width = m_draw_width;
    style.filled = m_fill_style == FillStyle::Solid;
    style.fill = m_fill_colour;
    gfx::draw_circle(m_surface.bitmap, x / ux, y / uy, std::abs(radius / ux), style);
    invalidate();
}

// --- Label -----------------------------------------------------------------

Label::Label(std::string name) : Control(std::move(name), false) {}

// Text is measured in pixels and stored in the parent's units: 120 pixels at 0.25 units per pixel
// become a width of 30.
void Label::fit_to_text() {
    if (!m_auto_size) return;
    const double ux = m_parent ? m_parent->units_per_pixel_x() : kTwipsPerPixel;
    const double uy = m_parent ? m_parent->units_per_pixel_y() : kTwipsPerPixel;
    // A wrapping label keeps its width and grows downwards.
    const int wrap = m_word_wrap ? rect_in_parent().width() : 0;
    const text::Size size = text::measure(m_font, m_caption, wrap);
    // The stored width is reused as it is; converting it to pixels and back would let rounding
    // shift it with each new caption.
    const double width = m_word_wrap ? m_width : size.width * ux;
    set_geometry(m_left, m_top, width, size.height * uy);
}

void Label::SetCaption(std::string text) {
    if (text == m_caption) return;
    m_caption = std::move(text);
    fit_to_text();
    // Still needed after fitting, because a caption of the same size leaves the geometry unchanged
    // and set_geometry then marks nothing.
    invalidate();
}

void Label::SetForeColor(COLORREF c) {
    m_fore_colour = c;
    invalidate();
}

void Label::SetBackColor(COLORREF c) {
    m_back_colour = c;
    invalidate();
}

void Label::SetBackStyleTransparent(bool v) {
    m_transparent = v;
    invalidate();
}

void Label::SetAutoSize(bool v) {
    m_auto_size = v;
    fit_to_text();
    invalidate();
}

void Label::SetWordWrap(bool v) {
    m_word_wrap = v;
    fit_to_text();
    invalidate();
}

void Label::SetAlignment(forms::Alignment a) {
    m_alignment = a;
    invalidate();
}

void Label::SetFont(forms::Font f) {
    m_font = std::move(f);
    fit_to_text();
    invalidate();
}

// --- Shape -----------------------------------------------------------------

Shape::Shape(std::string name) : Control(std::move(name), false) {}

// A quarter of the shorter side, so a 100 by 40 box gives 10. A negative size gives 0.
int Shape::corner_ellipse_px(int width_px, int height_px) {
    return std::max(0, std::min(width_px, height_px) / 4);
}

void Shape::SetShape(ShapeKind s) {
    // Every kind other than RoundedRectangle is stored as a plain Rectangle.
    m_shape = s == ShapeKind::RoundedRectangle ? s : ShapeKind::Rectangle;
    invalidate();
}

void Shape::SetBorderColor(COLORREF c) {
    m_border_colour = c;
    invalidate();
}

void Shape::SetBorderWidth(int w) {
    // Unlike a picture box's draw width, 0 is allowed here.
    m_border_width = std::clamp(w, 0, 8192);
    invalidate();
}

void Shape::SetFillColor(COLORREF c) {
    m_fill_colour = c;
    invalidate();
}

void Shape::SetFillStyle(FillStyle s) {
    m_fill_style = s == FillStyle::Solid ? FillStyle::Solid : FillStyle::Transparent;
    invalidate();
}

void Shape::SetBackStyleOpaque(bool v) {
    m_opaque = v;
    invalidate();
}

void Shape::SetBackColor(COLORREF c) {
    m_back_colour = c;
    invalidate();
}

// --- Image -----------------------------------------------------------------

Image::Image(std::string name) : Control(std::move(name), false) {}

// Without stretching, the box takes the picture's pixel size in the parent's units. With
// stretching, or with no picture, it stays as it was set.
void Image::fit_to_picture() {
    if (m_stretch || !m_picture) return;
    const double ux = m_parent ? m_parent->units_per_pixel_x() : kTwipsPerPixel;
    const double uy = m_parent ? m_parent->units_per_pixel_y() : kTwipsPerPixel;
    set_geometry(m_left, m_top, m_picture->pixels.width() * ux, m_picture->pixels.height() * uy);
}

void Image::SetPicture(Picture p) {
    m_picture = std::move(p);
    fit_to_picture();
    invalidate();
}

void Image::SetStretch(bool v) {
    m_stretch = v;
    // Turning stretch off snaps the box back to the picture's size; turning it on keeps the
    // present box.
    fit_to_picture();
    invalidate();
}

// --- Form ------------------------------------------------------------------

Form::Form(std::string name, int client_width_px, int client_height_px)
    : Container(std::move(name), true), m_client_width(std::max(0, client_width_px)),
      m_client_height(std::max(0, client_height_px)) {
    // The size is kept in twips because a form has no parent whose units could apply.
    m_width = m_client_width * kTwipsPerPixel;
    m_height = m_client_height * kTwipsPerPixel;
    m_framebuffer = gfx::Bitmap(m_client_width, m_client_height);
    mark_dirty({0, 0, m_client_width, m_client_height});
}

Form::~Form() = default;

// --- window calls ----------------------------------------------------------

Control* control_of(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    auto& table = windows().controls;
    auto it = table.find(hwnd);
    return it == table.end() ? nullptr : it->second;
}

// The control still owns the handle returned, so callers must not delete it. The result is 0 both
// for an unknown window and for one without a region.
HRGN window_region_of(HWND hwnd) {
    Control* c = control_of(hwnd);
    return c ? c->m_window_rgn : 0;
}

// On success the control owns the region and deletes it when it is replaced or when the control is
// destroyed. Passing 0 removes the shape.
gfx::BOOL SetWindowRgn(HWND hwnd, HRGN rgn, gfx::BOOL /*redraw*/) {
    Control* c = control_of(hwnd);
    if (!c) {
        // The region was handed over; with no window to take it, it is released here.
        if (rgn) gfx::DeleteObject(rgn);
        return gfx::FALSE;
    }
    const gfx::Region* region = rgn ? gfx::region_of(rgn) : nullptr;
    if (rgn && !region) return gfx::FALSE; // a handle that names no region changes nothing
    // Setting the handle already in place must not delete it, since it is stored again on the next
    // line.
    if (c->m_window_rgn && c->m_window_rgn != rgn) gfx::DeleteObject(c->m_window_rgn);
    c->m_window_rgn = rgn;
    c->m_window_region = region ? *region : gfx::Region();
    // Always repaint: a stale shape on screen would disagree with the hit tests.
    c->invalidate();
    return gfx::TRUE;
}

// An unknown or hidden window is refused with 0 and the present holder keeps the capture. A 0 can
// also mean success with no earlier holder.
HWND SetCapture(HWND hwnd) {
    Control* c = control_of(hwnd);
    if (!c || !c->shown()) return 0;
    WindowTable& t = windows();
    // Asking through GetCapture first clears a holder that is no longer shown, so a stale handle
    // is not reported as the previous one.
    const HWND previous = GetCapture();
    t.capture = hwnd;
    return previous;
}

gfx::BOOL ReleaseCapture() {
    windows().capture = 0;
    return gfx::TRUE;
}

// Checks the holder on each call, which catches one hidden through a container above it.
HWND GetCapture() {
    WindowTable& t = windows();
    if (t.capture) {
        Control* c = control_of(t.capture);
        if (!c || !c->shown()) t.capture = 0; // a hidden or destroyed holder loses it
    }
    return t.capture;
}

} // namespace forms
