// Picture panels: the picture, the persistent bitmap that drawing stays on,
// its pen and brush, and Refresh.

#include "platform/forms/picture_box.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

namespace {

// A persistent bitmap never grows beyond this, whatever size its panel is given;
// the panel's background shows beyond it.
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapPixels = 16LL << 20;

std::pair<int, int> bitmap_size_for(int w, int h) {
    w = std::clamp(w, 0, kMaxBitmapSide);
    h = std::clamp(h, 0, kMaxBitmapSide);
    if (w > 0 && (long long)w * h > kMaxBitmapPixels) h = int(kMaxBitmapPixels / w);
    return {w, h};
}

} // namespace

PictureBox::PictureBox(std::string name) : Container(std::move(name), true) {
    sync_dc();
}

void PictureBox::sync_dc() {
    gfx::SetDCPen(m_surface.dc, m_fore_colour, m_draw_width);
    gfx::SetDCBrush(m_surface.dc, m_fill_colour, m_fill_style == FillStyle::Solid);
}

bool PictureBox::picture_fills(int width, int height) const {
    return m_picture && m_picture->alpha.empty() && m_picture->pixels.width() == width &&
           m_picture->pixels.height() == height;
}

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
        const std::uint8_t* a = m_picture->alpha.data() + std::size_t(y) * src.width();
        for (int x = 0; x < w; ++x)
            if (a[x] >= 128) out[x] = in[x];
    }
}

void PictureBox::fill_with_picture(gfx::Bitmap& target, const gfx::IntRect& area) const {
    const gfx::IntRect a = area.intersected(target.rect());
    if (a.empty()) return;
    const bool covered = m_picture && m_picture->alpha.empty() &&
                         m_picture->pixels.width() >= target.width() &&
                         m_picture->pixels.height() >= target.height();
    if (!covered) target.fill_rect(a, m_back_colour);
    if (!m_picture) return;
    const gfx::Bitmap& src = m_picture->pixels;
    const gfx::IntRect p = a.intersected({0, 0, src.width(), src.height()});
    if (p.empty()) return;
    if (m_picture->alpha.empty()) {
        target.blit(src, p, p.left, p.top);
        return;
    }
    for (int y = p.top; y < p.bottom; ++y) {
        COLORREF* out = target.row(y);
        const COLORREF* in = src.row(y);
        const std::uint8_t* alpha = m_picture->alpha.data() + std::size_t(y) * src.width();
        for (int x = p.left; x < p.right; ++x)
            if (alpha[x] >= 128) out[x] = in[x];
    }
}

void PictureBox::take_drawing() {
    const gfx::Damage drawn = gfx::take_drawn_area(m_surface.dc);
    for (const gfx::IntRect& r : drawn.boxes()) {
        m_drawn.add(r);
        m_unshown.add(r);
    }
}

void PictureBox::drawn_everywhere() {
    take_drawing();
    m_drawn.add(m_surface.bitmap.rect());
    m_unshown.add(m_surface.bitmap.rect());
}

gfx::Bitmap& PictureBox::bitmap() {
    drawn_everywhere();
    return m_surface.bitmap;
}

void PictureBox::take_unshown_drawing(const gfx::IntRect& area, Damage& out) {
    take_drawing();
    if (!m_unshown.empty()) {
        const gfx::IntRect client = client_rect_on_form();
        const gfx::IntRect shown = visible_box();
        m_unshown.erase_if([&](const gfx::IntRect& r) {
            const gfx::IntRect on_form = r.translated(client.left, client.top).intersected(shown);
            out.add(on_form.intersected(area));
            return on_form.empty() || area.contains(on_form);
        });
    }
    Container::take_unshown_drawing(area, out);
}

void PictureBox::geometry_changed() {
    const auto [w, h] = bitmap_size_for(client_width_px(), client_height_px());
    gfx::Bitmap& bitmap = m_surface.bitmap;
    if (w != bitmap.width() || h != bitmap.height()) {
        // The drawing survives a resize where the old and new bitmaps overlap.
        gfx::Bitmap resized;
        if (picture_fills(w, h)) {
            resized = m_picture->pixels;
        } else {
            // Filled when first used: the panel's back colour or picture is
            // often set again before anything is drawn on it or shown.
            resized = gfx::Bitmap::filled_on_demand(w, h, 0);
            fill_with_picture(resized, Refill::Share);
        }
        resized.blit(bitmap, bitmap.rect(), 0, 0);
        bitmap = std::move(resized);
        gfx::retarget_dc(m_surface.dc, &bitmap);
        drawn_everywhere();
    }
    Container::geometry_changed();
}

void PictureBox::SetBorderStyle(int style) {
    style = style == 0 ? 0 : 1;
    if (style == m_border_style) return;
    m_border_style = style;
    forget_layout();
    invalidate();
    if (m_auto_size && m_picture) SetAutoSize(true);
    geometry_changed();
}

void PictureBox::SetAutoSize(bool v) {
    m_auto_size = v;
    if (!v || !m_picture) return;
    const auto [ux, uy] = placement_pixel();
    const int b = 2 * border_px();
    set_geometry(m_left, m_top, (m_picture->pixels.width() + b) * ux,
                 (m_picture->pixels.height() + b) * uy);
}

void PictureBox::SetPicture(Picture p) {
    m_picture = std::move(p);
    if (m_auto_size) SetAutoSize(true);
    fill_with_picture(m_surface.bitmap, Refill::Share);
    // Nothing drawn is left; what was drawn and not shown, this shows.
    take_drawing();
    m_drawn.clear();
    invalidate();
}

void PictureBox::clear_all() {
    take_drawing();
    fill_with_picture(m_surface.bitmap, Refill::InPlace);
    m_drawn.clear();
    invalidate();
}

// Only what was drawn since the last clear is restored and repainted. Drawing
// that follows shows at the next repaint anywhere on the panel, as it would if
// the whole panel were repainted.
void PictureBox::Cls() {
    take_drawing();
    const gfx::IntRect whole = m_surface.bitmap.rect();
    const auto& drawn = m_drawn.boxes();
    Form* f = form();
    if (!f || whole.empty() || std::any_of(drawn.begin(), drawn.end(), [&](const gfx::IntRect& r) {
            return r.contains(whole);
        })) {
        clear_all();
        return;
    }
    const gfx::IntRect client = client_rect_on_form();
    const gfx::IntRect shown = visible_box();
    for (const gfx::IntRect& r : drawn) {
        fill_with_picture(m_surface.bitmap, r);
        f->mark_dirty(r.translated(client.left, client.top).intersected(shown));
    }
    m_drawn.clear();
    f->show_drawing_within(shown);
}

void PictureBox::Refresh() {
    Form* f = form();
    if (!f) return;
    const gfx::IntRect r = visible_box();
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

void PictureBox::Circle(double x, double y, double radius, COLORREF colour) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return;
    const double ux = units_per_pixel_x();
    const double uy = units_per_pixel_y();
    gfx::CircleStyle style;
    style.outline = colour;
    style.width = m_draw_width;
    style.filled = m_fill_style == FillStyle::Solid;
    style.fill = m_fill_colour;
    gfx::draw_circle(m_surface.bitmap, x / ux, y / uy, std::abs(radius / ux), style);
    m_drawn.add(m_surface.bitmap.rect());
    invalidate();
}

} // namespace forms
