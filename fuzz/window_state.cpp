// Records and restores a window through the toolkit's public calls only. Each
// setter is called only when the value differs, so a restore of an untouched
// control costs a comparison; drawn pixels are copied into the bitmaps the
// panels already own, so no memory is allocated once the window has settled;
// and the recorded picture is taken back rather than composed again.

#include "fuzz/window_state.h"
#include "platform/forms/form_testing.h"
#include "tests/gfx/handle_calls.h"

#include <string>

namespace fuzzing {

using forms::Control;

namespace {

// What is recorded of a control depends on its class.
enum class Kind { Form, Frame, PictureBox, Label, Shape, Image, HScrollBar };

Kind kind_of(const Control& c) {
    if (dynamic_cast<const forms::PictureBox*>(&c)) return Kind::PictureBox;
    if (dynamic_cast<const forms::Frame*>(&c)) return Kind::Frame;
    if (dynamic_cast<const forms::Form*>(&c)) return Kind::Form;
    if (dynamic_cast<const forms::Label*>(&c)) return Kind::Label;
    if (dynamic_cast<const forms::Shape*>(&c)) return Kind::Shape;
    if (dynamic_cast<const forms::Image*>(&c)) return Kind::Image;
    return Kind::HScrollBar;
}

} // namespace

struct WindowState::Saved {
    Control* control = nullptr;
    Kind kind{};
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true, enabled = true;
    bool has_region = false;
    gfx::Region region;

    // Containers.
    forms::COLORREF back_colour = 0;
    forms::ScaleMode scale_mode{};
    double scale_width = 0, scale_height = 0;

    // Picture panels.
    int border_style = 0;
    bool auto_size = false, auto_redraw = false;
    forms::Picture picture;
    gfx::Bitmap pixels;
    forms::COLORREF fore_colour = 0, fill_colour = 0;
    int draw_width = 1;
    forms::FillStyle fill_style{};
    int graphics_mode = gfx::GM_COMPATIBLE;
    gfx::XFORM transform{1, 0, 0, 1, 0, 0};

    // Labels.
    std::string caption;
    forms::COLORREF label_back = 0;
    bool transparent = false, word_wrap = false;
    forms::Alignment alignment{};
    forms::Font font;

    // Shapes.
    forms::ShapeKind shape{};
    forms::COLORREF border_colour = 0, shape_back = 0;
    int border_width = 0;
    bool opaque = false;

    // Images.
    bool stretch = false;

    // Scroll bars.
    int value = 0, min = 0, max = 0, small_change = 1, large_change = 1;
};

namespace {

bool same_font(const forms::Font& a, const forms::Font& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold;
}

bool same_transform(const gfx::XFORM& a, const gfx::XFORM& b) {
    return a.eM11 == b.eM11 && a.eM12 == b.eM12 && a.eM21 == b.eM21 && a.eM22 == b.eM22 &&
           a.eDx == b.eDx && a.eDy == b.eDy;
}

// A context's graphics mode: setting one returns the one before.
int graphics_mode_of(forms::HDC dc) {
    const int mode = gfx::SetGraphicsMode(dc, gfx::GM_ADVANCED);
    if (mode != 0) gfx::SetGraphicsMode(dc, mode);
    return mode;
}

template <class F> void walk(Control& c, F&& f) {
    f(c);
    for (Control* child : c.children())
        walk(*child, f);
}

} // namespace

WindowState::WindowState(forms::Form& form) : m_form(form) {
    walk(form, [&](Control& c) {
        auto s = std::make_unique<Saved>();
        s->control = &c;
        s->kind = kind_of(c);
        s->left = c.Left();
        s->top = c.Top();
        s->width = c.Width();
        s->height = c.Height();
        s->visible = c.Visible();
        s->enabled = c.Enabled();
        s->has_region = c.has_window_region();
        s->region = c.window_region();
        if (c.hWnd()) m_windows.push_back(c.hWnd());
        if (auto* k = dynamic_cast<forms::Container*>(&c)) {
            s->back_colour = k->BackColor();
            s->scale_mode = k->scale_mode();
            s->scale_width = k->ScaleWidth();
            s->scale_height = k->ScaleHeight();
        }
        switch (s->kind) {
        case Kind::PictureBox: {
            auto& p = static_cast<forms::PictureBox&>(c);
            s->border_style = p.BorderStyle();
            s->auto_size = p.AutoSize();
            s->auto_redraw = p.AutoRedraw();
            s->picture = p.GetPicture();
            s->pixels = p.bitmap();
            s->fore_colour = p.ForeColor();
            s->fill_colour = p.FillColor();
            s->draw_width = forms::PictureBoxTesting::draw_width(p);
            s->fill_style = p.GetFillStyle();
            s->graphics_mode = graphics_mode_of(p.hDC());
            gfx::GetWorldTransform(p.hDC(), &s->transform);
            m_contexts.push_back(p.hDC());
            break;
        }
        case Kind::Label: {
            auto& l = static_cast<forms::Label&>(c);
            s->caption = l.Caption();
            s->fore_colour = l.ForeColor();
            s->label_back = l.BackColor();
            s->transparent = l.BackStyleTransparent();
            s->auto_size = l.AutoSize();
            s->word_wrap = l.WordWrap();
            s->alignment = l.GetAlignment();
            s->font = l.GetFont();
            break;
        }
        case Kind::Shape: {
            auto& sh = static_cast<forms::Shape&>(c);
            s->shape = sh.GetShape();
            s->border_colour = sh.BorderColor();
            s->border_width = sh.BorderWidth();
            s->fill_colour = sh.FillColor();
            s->fill_style = sh.GetFillStyle();
            s->opaque = sh.BackStyleOpaque();
            s->shape_back = sh.BackColor();
            break;
        }
        case Kind::Image: {
            auto& im = static_cast<forms::Image&>(c);
            s->picture = im.GetPicture();
            s->stretch = im.Stretch();
            break;
        }
        case Kind::HScrollBar: {
            auto& bar = static_cast<forms::HScrollBar&>(c);
            s->value = bar.Value();
            s->min = bar.Min();
            s->max = bar.Max();
            s->small_change = bar.SmallChange();
            s->large_change = bar.LargeChange();
            break;
        }
        case Kind::Form:
        case Kind::Frame:
            break;
        }
        m_controls.push_back(std::move(s));
    });
    m_region_mark = gfx::handle_mark();
    restore({0, 0, form.width_px(), form.height_px()});
    m_picture = form.framebuffer();
}

WindowState::~WindowState() = default;

int WindowState::restore(const gfx::IntRect& composed) {
    forms::ReleaseCapture();
    // The keyboard's focus mark goes with the host that drew it.
    m_form.set_focus_mark(std::nullopt);

    // Window regions first: every window gives its region back, so what is
    // left in the table leaked.
    for (forms::HWND w : m_windows)
        if (forms::window_region_of(w) != 0) forms::SetWindowRgn(w, 0, gfx::FALSE);
    const int leaked = gfx::live_region_count();

    for (auto& s : m_controls) {
        Control& c = *s->control;
        if (auto* k = dynamic_cast<forms::Container*>(&c)) {
            if (k->BackColor() != s->back_colour) k->SetBackColor(s->back_colour);
            if (k->scale_mode() != s->scale_mode) k->SetScaleMode(s->scale_mode);
            if (s->scale_mode == forms::ScaleMode::User) {
                if (k->ScaleWidth() != s->scale_width) k->SetScaleWidth(s->scale_width);
                if (k->ScaleHeight() != s->scale_height) k->SetScaleHeight(s->scale_height);
            }
        }
        switch (s->kind) {
        case Kind::PictureBox: {
            auto& p = static_cast<forms::PictureBox&>(c);
            if (p.BorderStyle() != s->border_style) p.SetBorderStyle(s->border_style);
            if (p.GetPicture() != s->picture) p.SetPicture(s->picture);
            if (p.AutoSize() != s->auto_size) p.SetAutoSize(s->auto_size);
            p.SetAutoRedraw(s->auto_redraw);
            // The pen and brush follow these setters, whatever was drawn with since.
            p.SetForeColor(s->fore_colour);
            p.SetFillColor(s->fill_colour);
            forms::PictureBoxTesting::set_draw_width(p, s->draw_width);
            p.SetFillStyle(s->fill_style);
            gfx::XFORM now{};
            if (graphics_mode_of(p.hDC()) != s->graphics_mode ||
                !gfx::GetWorldTransform(p.hDC(), &now) || !same_transform(now, s->transform)) {
                gfx::SetGraphicsMode(p.hDC(), gfx::GM_ADVANCED);
                gfx::SetWorldTransform(p.hDC(), &s->transform);
                gfx::SetGraphicsMode(p.hDC(), s->graphics_mode);
            }
            break;
        }
        case Kind::Label: {
            auto& l = static_cast<forms::Label&>(c);
            if (!same_font(l.GetFont(), s->font)) l.SetFont(s->font);
            if (l.WordWrap() != s->word_wrap) l.SetWordWrap(s->word_wrap);
            if (l.AutoSize() != s->auto_size) l.SetAutoSize(s->auto_size);
            if (l.Caption() != s->caption) l.SetCaption(s->caption);
            if (l.ForeColor() != s->fore_colour) l.SetForeColor(s->fore_colour);
            if (l.BackColor() != s->label_back) l.SetBackColor(s->label_back);
            if (l.BackStyleTransparent() != s->transparent)
                l.SetBackStyleTransparent(s->transparent);
            if (l.GetAlignment() != s->alignment) l.SetAlignment(s->alignment);
            break;
        }
        case Kind::Shape: {
            auto& sh = static_cast<forms::Shape&>(c);
            if (sh.GetShape() != s->shape) sh.SetShape(s->shape);
            if (sh.BorderColor() != s->border_colour) sh.SetBorderColor(s->border_colour);
            if (sh.BorderWidth() != s->border_width) sh.SetBorderWidth(s->border_width);
            if (sh.FillColor() != s->fill_colour) sh.SetFillColor(s->fill_colour);
            if (sh.GetFillStyle() != s->fill_style) sh.SetFillStyle(s->fill_style);
            if (sh.BackStyleOpaque() != s->opaque) sh.SetBackStyleOpaque(s->opaque);
            if (sh.BackColor() != s->shape_back) sh.SetBackColor(s->shape_back);
            break;
        }
        case Kind::Image: {
            auto& im = static_cast<forms::Image&>(c);
            if (im.Stretch() != s->stretch) im.SetStretch(s->stretch);
            if (im.GetPicture() != s->picture) im.SetPicture(s->picture);
            break;
        }
        case Kind::HScrollBar: {
            auto& bar = static_cast<forms::HScrollBar&>(c);
            // Quietly: the program hears nothing of its state being put back.
            auto change = std::move(bar.Change), scroll = std::move(bar.Scroll);
            bar.Change = nullptr;
            bar.Scroll = nullptr;
            bar.mouse_up(-1, -1);
            bar.SetMin(s->min);
            bar.SetMax(s->max);
            bar.SetValue(s->value);
            bar.SetSmallChange(s->small_change);
            bar.SetLargeChange(s->large_change);
            bar.Change = std::move(change);
            bar.Scroll = std::move(scroll);
            break;
        }
        case Kind::Form:
        case Kind::Frame:
            break;
        }
        // Geometry after the properties: captions, pictures and borders may
        // have resized the control on their way back.
        if (c.Left() != s->left || c.Top() != s->top) c.Move(s->left, s->top);
        if (c.Width() != s->width) c.SetWidth(s->width);
        if (c.Height() != s->height) c.SetHeight(s->height);
        if (c.Visible() != s->visible) c.SetVisible(s->visible);
        if (c.Enabled() != s->enabled) c.SetEnabled(s->enabled);
    }

    // Drawn pixels, into the bitmaps the panels own (same size by now); the
    // panels whose pixels come back are shown again.
    for (auto& s : m_controls)
        if (s->kind == Kind::PictureBox) {
            auto& p = static_cast<forms::PictureBox&>(*s->control);
            if (!(p.bitmap() == s->pixels)) {
                // Copied into the pixels the panel owns by now, not shared with
                // the record: sharing would only make the next drawing copy the
                // whole bitmap into new memory first.
                if (p.bitmap().width() == s->pixels.width() &&
                    p.bitmap().height() == s->pixels.height())
                    p.bitmap().blit(s->pixels, s->pixels.rect(), 0, 0);
                else
                    p.bitmap() = s->pixels;
                m_form.mark_dirty(p.rect_on_form());
            }
        }

    // Window regions afresh, numbered from the same mark every time.
    gfx::set_handle_mark(m_region_mark);
    for (auto& s : m_controls)
        if (s->has_region)
            forms::SetWindowRgn(s->control->hWnd(), gfx::create_region(s->region), gfx::FALSE);

    // The setters above marked what they changed, to be composed again. Every
    // control is as recorded now, so that would give the recorded picture: it
    // is taken back instead, over what the input composed (pixels drawn and
    // shown, then put back unseen, included) and over what waits. The first
    // time, with no picture recorded yet, the window is composed whole.
    if (!forms::FormTesting::take_picture(m_form, m_picture, composed)) {
        m_form.mark_dirty({0, 0, m_form.width_px(), m_form.height_px()});
        m_form.framebuffer();
    }
    return leaked;
}

bool WindowState::composes_as_recorded() {
    m_form.compose(m_check);
    return m_check == m_picture;
}

} // namespace fuzzing
