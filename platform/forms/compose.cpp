// The compositor and the hit test: both walk the control tree with the same
// geometry, so what shows at a pixel is what takes the mouse there.
//
// Windowed children are painted front to back, each only where nothing in front
// of it has been painted (its area is then taken out of the container's clip);
// so every framebuffer pixel is written about once by the windowed layer. A
// container's own surface and its windowless children fill what is left.

#include "platform/forms/edge_colours.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/shape.h"
#include "platform/forms/text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace forms {

namespace {

using gfx::IntRect;
using gfx::Region;

// The pixels a paint may touch: a rectangle, or a region when it is not one.
class Clip {
  public:
    // An empty or inside-out rectangle is stored as the plain empty one, so empty() and the tests
    // on bounds need no care for odd corners.
    explicit Clip(const IntRect& r) : m_box(r.empty() ? IntRect{} : r) {}
    explicit Clip(Region r) {
        // A region that is a single rectangle is kept as its box alone. The other methods read a
        // missing m_region as "a plain rectangle" and then skip the region arithmetic.
        if (r.is_rect()) {
            m_box = r.empty() ? IntRect{} : r.bounds();
        } else {
            // The bounds have to be read before the next line moves the region away.
            m_box = r.bounds();
            m_region = std::move(r);
        }
    }

    bool empty() const { return m_box.empty(); }
    const IntRect& bounds() const { return m_box; }

    // Cuts the box first and touches the region only when the box cannot settle the answer.
    Clip intersected(const IntRect& r) const {
        const IntRect box = m_box.intersected(r);
        if (box.empty()) return Clip(IntRect{});
        if (!m_region) return Clip(box);
        // `r` covers the whole clip, so cutting the region would change nothing and the clip is
        // returned as it is.
        if (box.left <= m_box.left && box.top <= m_box.top && box.right >= m_box.right &&
            box.bottom >= m_box.bottom)
            return *this;
        // The cut may leave a smaller shape than `box`, or a plain rectangle; the constructor
        // takes the bounds afresh and drops the region where it can.
        return Clip(m_region->intersected(box));
    }

    // `r` translated by (dx, dy): only its part within the clip's bounds is moved.
    Clip intersected(const Region& r, int dx, int dy) const {
        if (empty()) return *this;
        // The clip's box is moved into the region's own coordinates, the region is cut there, and
        // the result is moved out. With dx = 100 and a clip from 100 to 150, columns 0 to 50 of
        // `r` are kept and land on 100 to 150.
        Region moved = r.intersected(m_box.translated(-dx, -dy));
        moved.translate_by(dx, dy);
        // Against a rectangular clip the cut above was already the whole answer; a shaped one
        // still has to take out its own holes.
        if (!m_region || moved.empty()) return Clip(std::move(moved));
        return Clip(m_region->intersected(moved));
    }

    Clip subtracted(const Clip& other) const {
        if (other.empty() || empty()) return *this;
        // Boxes that do not meet cannot take anything from each other, which spares most siblings
        // lying side by side a region operation.
        const IntRect overlap = m_box.intersected(other.m_box);
        if (overlap.empty()) return *this;
        if (!other.m_region) return Clip(as_region().subtracted(other.m_box));
        // A window that took all that was left (a map filling the holes in
        // front of it) leaves nothing, without a merge.
        if (m_region && other.m_box == m_box && *other.m_region == *m_region)
            return Clip(IntRect{});
        return Clip(as_region().subtracted(*other.m_region));
    }

    // Calls f(rect) for every rectangle of the clip inside `area`.
    template <class F> void for_each(const IntRect& area, F&& f) const {
        // `f` is called with non-empty rectangles alone, so the pixel loops may take the address
        // of their first row without a test. `area` may reach beyond the clip.
        const IntRect box = m_box.intersected(area);
        if (box.empty()) return;
        if (!m_region) {
            f(box);
            return;
        }
        m_region->for_each_span([&](int top, int bottom, int left, int right) {
            const IntRect r = IntRect{left, top, right, bottom}.intersected(box);
            if (!r.empty()) f(r);
        });
    }

  private:
    Region as_region() const {
        return m_region ? *m_region
                        : Region::rect(m_box.left, m_box.top, m_box.right, m_box.bottom);
    }
    // Holds the bounds of m_region when there is one, and is the whole clip when there is none.
    // Both constructors keep the two in step.
    IntRect m_box;
    std::optional<Region> m_region;
};

// Does not clamp: a box from 0 to 3 inset by 2 runs from 2 to 1. Callers that cannot take such a
// box test it with empty().
IntRect inset(const IntRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The pixel loops below take the framebuffer's first row once and step by its
// width: asking for every row would check each time whether its pixels are shared.

void fill(gfx::Bitmap& fb, const Clip& clip, const IntRect& area, COLORREF colour) {
    clip.for_each(area, [&](const IntRect& r) {
        // Adding the framebuffer's width to `out` lands on the same column one row down. Nothing
        // here checks the framebuffer's limits; the clip has to lie within them, which compose()
        // sees to by cutting its area to the client.
        COLORREF* out = fb.row(r.top) + r.left;
        for (int y = r.top; y < r.bottom; ++y, out += fb.width())
            std::fill_n(out, r.width(), colour);
    });
}

// Copies `src` with its top-left corner at (x, y).
void copy(gfx::Bitmap& fb, const Clip& clip, const gfx::Bitmap& src, int x, int y) {
    const IntRect area{x, y, x + src.width(), y + src.height()};
    clip.for_each(area, [&](const IntRect& r) {
        COLORREF* out = fb.row(r.top) + r.left;
        // Framebuffer coordinates less (x, y) are source coordinates: with y = 40, a clip
        // rectangle that starts at row 50 reads from source row 10.
        const COLORREF* in = src.rows(r.top - y, r.bottom - y) + (r.left - x);
        for (int row = r.top; row < r.bottom; ++row, out += fb.width(), in += src.width())
            std::memcpy(out, in, std::size_t(r.width()) * sizeof(COLORREF));
    });
}

// A picture in `box`, at its own size or stretched to the box (nearest
// neighbour); pixels that are transparent leave what is below.
void draw_picture(gfx::Bitmap& fb, const Clip& clip, const PictureData& pic, const IntRect& box,
                  bool stretch) {
    const gfx::Bitmap& src = pic.pixels;
    if (src.empty() || box.empty()) return;
    const bool has_alpha = !pic.alpha.empty();
    if (!stretch) {
        // At its own size a picture larger than the box is cut at the box, and a smaller one
        // leaves the rest of the box untouched.
        const IntRect area =
            box.intersected({box.left, box.top, box.left + src.width(), box.top + src.height()});
        // Without alpha whole rows can be copied; with it each pixel has to be asked.
        if (!has_alpha) {
            clip.for_each(area, [&](const IntRect& r) {
                COLORREF* out = fb.row(r.top) + r.left;
                const COLORREF* in = src.rows(r.top - box.top, r.bottom - box.top) + (r.left - box.left);
                for (int y = r.top; y < r.bottom; ++y, out += fb.width(), in += src.width())
                    std::memcpy(out, in, std::size_t(r.width()) * sizeof(COLORREF));
            });
            return;
        }
        clip.for_each(area, [&](const IntRect& r) {
            const COLORREF* first = src.rows(r.top - box.top, r.bottom - box.top);
            COLORREF* out = fb.row(r.top);
            for (int y = r.top; y < r.bottom; ++y, out += fb.width()) {
                const int sy = y - box.top;
                // `first` is the source row for r.top, while the alpha below is counted from the
                // picture's top, so the two offsets differ when the clip starts further down.
                const COLORREF* in = first + std::size_t(sy - (r.top - box.top)) * src.width();
                const std::uint8_t* a = pic.alpha.data() + std::size_t(sy) * src.width();
                for (int x = r.left; x < r.right; ++x) {
                    const int sx = x - box.left;
                    // Alpha is a yes or no here, with no blending: 127 leaves the pixel below, 128
                    // replaces it.
                    if (a[sx] >= 128) out[x] = in[sx];
                }
            }
        });
        return;
    }
    // Source column of every box column that can show, sampled at pixel centres.
    const long long bw = box.width(), bh = box.height();
    // The column table covers just the part that can show, so a hugely stretched picture costs no
    // more than its visible width. It is indexed from shown.left, not from box.left.
    const IntRect shown = box.intersected(clip.bounds());
    if (shown.empty()) return;
    std::vector<int> columns(static_cast<std::size_t>(shown.width()));
    // Twice the offset plus one, over twice the width, is the centre of a box pixel. Two source
    // columns stretched over four give 2/8, 6/8, 10/8 and 14/8, hence columns 0, 0, 1, 1. The
    // products are taken in long long so that large sizes do not overflow an int.
    for (int x = shown.left; x < shown.right; ++x)
        columns[std::size_t(x - shown.left)] = int(std::min<long long>(
            src.width() - 1, (2LL * (x - box.left) + 1) * src.width() / (2 * bw)));
    clip.for_each(shown, [&](const IntRect& r) {
        COLORREF* out = fb.row(r.top);
        for (int y = r.top; y < r.bottom; ++y, out += fb.width()) {
            // Rows are sampled by the same rule as the columns, worked out once for each row
            // drawn.
            const int sy = int(std::min<long long>(src.height() - 1, (2LL * (y - box.top) + 1) *
                                                                         src.height() / (2 * bh)));
            const COLORREF* in = src.row(sy);
            const std::uint8_t* a =
                has_alpha ? pic.alpha.data() + std::size_t(sy) * src.width() : nullptr;
            for (int x = r.left; x < r.right; ++x) {
                const int sx = columns[std::size_t(x - shown.left)];
                if (!a || a[sx] >= 128) out[x] = in[sx];
            }
        }
    });
}

// The classic 2-px sunken edge around a picture panel's client area.
void draw_sunken_edge(gfx::Bitmap& fb, const Clip& clip, const IntRect& outer) {
    // Draws one ring a pixel wide; the two calls below nest two of them.
    auto edge = [&](const IntRect& r, COLORREF top_left, COLORREF bottom_right) {
        if (r.empty()) return;
        // Bottom and right first, so the corners they share with top and left go to those.
        fill(fb, clip, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
        fill(fb, clip, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
        // The top strip stops before the last column and the left strip before the last row: in a
        // box from 0 to 10 the top ends at 9. The top-right and bottom-left corners therefore keep
        // the bottom_right colour.
        fill(fb, clip, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
        fill(fb, clip, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    };
    edge(outer, forms::edge::kShadow, forms::edge::kHighlight);
    edge(inset(outer, 1), forms::edge::kDarkShadow, forms::edge::kLight);
}

void paint_label(gfx::Bitmap& fb, const Clip& clip, const Label& label, const IntRect& box) {
    if (!label.BackStyleTransparent()) fill(fb, clip, box, label.BackColor());
    if (label.Caption().empty()) return;
    // The text is drawn once for each piece of the clip, and each time it is given the whole box
    // as well, so its layout does not depend on how the clip is cut up.
    clip.for_each(box, [&](const IntRect& r) {
        text::draw(fb, r, box, label.GetFont(), label.Caption(), label.ForeColor(),
                   label.GetAlignment(), label.WordWrap());
    });
}

void fill_region(gfx::Bitmap& fb, const Clip& clip, const Region& region, COLORREF colour) {
    // The region is already in framebuffer coordinates, hence the zero offset.
    const Clip part = clip.intersected(region, 0, 0);
    fill(fb, part, part.bounds(), colour);
}

// A rounded rectangle's interior and border, for a box and a border width.
struct RoundedShape {
    // The key of the cache below, together with the border width. Both regions are in the same
    // coordinates as the box, so a shape that moves needs a new entry even at the same size.
    IntRect box;
    int border_width = 0;
    Region inner, border;
};

// The regions of the rounded shapes painted lately: a shape that stays where
// it is (the usual case) is repainted without working its curves out again.
const RoundedShape& rounded_shape(const IntRect& box, int bw) {
    // The returned reference holds only until the next call on the same thread, which may grow the
    // vector or overwrite the entry.
    constexpr std::size_t kKept = 8;
    thread_local std::vector<RoundedShape> kept;
    thread_local std::size_t next = 0;
    for (const RoundedShape& r : kept)
        if (r.box == box && r.border_width == bw) return r;
    RoundedShape made;
    made.box = box;
    made.border_width = bw;
    const IntRect interior = inset(box, bw);
    const int e = Shape::corner_ellipse_px(box.width(), box.height());
    const Region outer = Region::round_rect(box.left, box.top, box.right, box.bottom, e, e);
    // The border takes `bw` from both ends of the corner's ellipse, so its diameter shrinks by
    // twice that: 20 with a border of 3 gives 14, and it stops at 0 (a square corner). With no
    // interior, `inner` stays empty and the border below becomes the whole outer shape.
    if (!interior.empty())
        made.inner = Region::round_rect(interior.left, interior.top, interior.right,
                                        interior.bottom, std::max(0, e - 2 * bw),
                                        std::max(0, e - 2 * bw));
    if (bw > 0) made.border = outer.subtracted(made.inner);
    if (kept.size() < kKept) {
        kept.push_back(std::move(made));
        return kept.back();
    }
    // Once the cache is full the entries are replaced in turn: the ninth shape takes the place of
    // the first, the tenth that of the second.
    RoundedShape& slot = kept[next];
    next = (next + 1) % kKept;
    slot = std::move(made);
    return slot;
}

void paint_shape(gfx::Bitmap& fb, const Clip& clip, const Shape& shape, const IntRect& box) {
    if (box.empty()) return;
    const int bw = std::min(shape.BorderWidth(), std::max(box.width(), box.height()));
    const IntRect interior = inset(box, bw);
    const bool fill_solid = shape.GetFillStyle() == FillStyle::Solid;
    if (shape.GetShape() == ShapeKind::Rectangle) {
        // The back colour goes first, so a solid fill covers it where both are asked for.
        if (shape.BackStyleOpaque()) fill(fb, clip, interior, shape.BackColor());
        if (fill_solid) fill(fb, clip, interior, shape.FillColor());
        if (bw > 0) {
            const COLORREF c = shape.BorderColor();
            // Top and bottom take the full width and the sides fit between them, so the corners
            // are not written twice.
            fill(fb, clip, {box.left, box.top, box.right, box.top + bw}, c);
            fill(fb, clip, {box.left, box.bottom - bw, box.right, box.bottom}, c);
            fill(fb, clip, {box.left, box.top + bw, box.left + bw, box.bottom - bw}, c);
            fill(fb, clip, {box.right - bw, box.top + bw, box.right, box.bottom - bw}, c);
        }
        return;
    }
    const RoundedShape& rounded = rounded_shape(box, bw);
    if (shape.BackStyleOpaque()) fill_region(fb, clip, rounded.inner, shape.BackColor());
    if (fill_solid) fill_region(fb, clip, rounded.inner, shape.FillColor());
    if (bw > 0) fill_region(fb, clip, rounded.border, shape.BorderColor());
}

// The client area of a container inside its outer box `outer`.
IntRect client_box(const Container& c, const IntRect& outer) {
    // The far corner comes from the container's own client size, not from the outer box less its
    // border.
    const int b = c.border_px();
    return {outer.left + b, outer.top + b, outer.left + b + c.client_width_px(),
            outer.top + b + c.client_height_px()};
}

} // namespace

// The framebuffer being composed, and the pixels a paint may touch in it.
class Canvas {
  public:
    // Both members are borrowed for the length of one paint call; a control must not keep the
    // canvas.
    gfx::Bitmap& fb;
    const Clip& clip;
};

namespace {

// `clip` is taken by value because it shrinks as the children are painted, while the caller's
// stays whole. `client` is the container's client area in framebuffer coordinates. Containers come
// back here through their paint(), so the tree is walked depth first.
void paint_contents(gfx::Bitmap& fb, const Container& c, Clip clip, const IntRect& client) {
    if (clip.empty()) return;
    const auto& children = c.children();
    // Windowed children, the first added in front.
    for (const Control* child : children) {
        if (!child->windowed() || !child->Visible()) continue;
        const IntRect outer = child->rect_in_parent().translated(client.left, client.top);
        Clip area = clip.intersected(outer);
        if (area.empty()) continue;
        // A window region is given in the child's own coordinates and is moved to its outer corner
        // before cutting.
        if (child->has_window_region()) {
            area = area.intersected(child->window_region(), outer.left, outer.top);
            if (area.empty()) continue;
        }
        Canvas canvas{fb, area};
        child->paint(canvas, outer);
        // The child's whole area is taken out, whatever it really painted. A windowed control must
        // therefore cover all of it, or old pixels stay there, since nothing behind will fill
        // them.
        clip = clip.subtracted(area);
        if (clip.empty()) return;
    }
    Canvas canvas{fb, clip};
    c.paint_surface(canvas, client);
    // Windowless children, the last added lowest.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Control* child = *it;
        if (child->windowed() || !child->Visible()) continue;
        const IntRect box = child->rect_in_parent().translated(client.left, client.top);
        // A quick test against the clip's bounds; a child that passes it may still lie wholly in a
        // hole and draw nothing.
        if (box.intersected(clip.bounds()).empty()) continue;
        child->paint(canvas, box);
    }
}

// The frontmost windowed child of `c` under (x, y) that takes the mouse, or
// one of its own children there.
Control* hit_children(const Container& c, int x, int y, const IntRect& client) {
    for (Control* child : c.children()) {
        // Hidden, disabled and windowless children are passed over, so the mouse goes to a sibling
        // behind them or, failing that, to the container.
        if (!child->windowed() || !child->Visible() || !child->Enabled()) continue;
        const IntRect outer = child->rect_in_parent().translated(client.left, client.top);
        if (!outer.contains(x, y)) continue;
        if (child->has_window_region() &&
            !child->window_region().contains(x - outer.left, y - outer.top))
            continue;
        // The first child that holds the point decides; siblings behind it are not asked.
        return child->hit(x, y, outer);
    }
    return nullptr;
}

} // namespace

void Label::paint(Canvas& canvas, const IntRect& box) const {
    paint_label(canvas.fb, canvas.clip, *this, box);
}

void Shape::paint(Canvas& canvas, const IntRect& box) const {
    paint_shape(canvas.fb, canvas.clip, *this, box);
}

void Image::paint(Canvas& canvas, const IntRect& box) const {
    if (m_picture)
        draw_picture(canvas.fb, canvas.clip.intersected(box), *m_picture, box, m_stretch);
}

void HScrollBar::paint(Canvas& canvas, const IntRect& box) const {
    copy(canvas.fb, canvas.clip, face(), box.left, box.top);
}

void Container::paint(Canvas& canvas, const IntRect& box) const {
    if (border_px() > 0) draw_sunken_edge(canvas.fb, canvas.clip, box);
    const IntRect client = client_box(*this, box);
    // The clip is narrowed to the client area, so no child can paint over the sunken edge.
    paint_contents(canvas.fb, *this, canvas.clip.intersected(client), client);
}

void Container::paint_surface(Canvas& canvas, const IntRect& client) const {
    fill(canvas.fb, canvas.clip, client, m_back_colour);
}

void PictureBox::paint_surface(Canvas& canvas, const IntRect& client) const {
    const gfx::Bitmap& bitmap = m_surface.bitmap;
    const IntRect covered{client.left, client.top, client.left + bitmap.width(),
                          client.top + bitmap.height()};
    // The back colour is needed only where the bitmap falls short of the client area; otherwise
    // each pixel would be written twice.
    if (covered.width() < client.width() || covered.height() < client.height())
        fill(canvas.fb, canvas.clip, client, m_back_colour);
    copy(canvas.fb, canvas.clip, bitmap, client.left, client.top);
}

// Gives the container itself when no child takes the point, its border included, so the result is
// not null.
Control* Container::hit(int x, int y, const IntRect& outer) {
    const IntRect inner = client_box(*this, outer);
    if (inner.contains(x, y))
        if (Control* deeper = hit_children(*this, x, y, inner)) return deeper;
    return this;
}

void Form::compose(gfx::Bitmap& framebuffer) const {
    compose(framebuffer, {0, 0, m_client_width, m_client_height});
}

void Form::compose(gfx::Bitmap& framebuffer, const gfx::IntRect& area) const {
    if (framebuffer.width() != m_client_width || framebuffer.height() != m_client_height)
        framebuffer = gfx::Bitmap(m_client_width, m_client_height);
    const IntRect client{0, 0, m_client_width, m_client_height};
    paint_contents(framebuffer, *this, Clip(area.intersected(client)), client);
    if (m_focus_mark) draw_focus_mark(framebuffer, *m_focus_mark, area.intersected(client));
    if (m_popup) m_popup->paint(framebuffer, area.intersected(client));
}

Control* Form::hit_test(int x, int y) const {
    const IntRect client{0, 0, m_client_width, m_client_height};
    if (!client.contains(x, y) || !Visible() || !Enabled()) return nullptr;
    if (Control* c = hit_children(*this, x, y, client)) return c;
    return const_cast<Form*>(this);
}

void Form::mark_dirty(const gfx::IntRect& area) {
    const IntRect a = area.intersected({0, 0, m_client_width, m_client_height});
    // m_dirty holds the boxes to present, m_dirty_rects what was marked as rectangles. They are
    // kept apart because the boxes of a shape also span its gaps, and compose_dirty_box() must
    // tell the two.
    m_dirty.add(a);
    m_dirty_rects.add(a);
}

void Form::mark_dirty(gfx::Region shape) {
    const IntRect client{0, 0, m_client_width, m_client_height};
    Region shown = client.contains(shape.bounds()) ? std::move(shape) : shape.intersected(client);
    if (shown.empty()) return;
    if (shown.is_rect()) {
        mark_dirty(shown.bounds());
        return;
    }
    // The boxes presented: each band's bounds, merged down the bands while
    // they touch (a band's gaps are presented as they are, not composed).
    IntRect run;
    int band_top = 0;
    IntRect band;
    // Closes a band: it joins the run if it touches it, else the run is finished and the band
    // starts a new one. A run {0, 0, 10, 5} and a band {5, 5, 20, 8} become {0, 0, 20, 8}.
    auto end_band = [&] {
        if (!run.empty() && run.left <= band.right && band.left <= run.right &&
            band.top <= run.bottom) {
            run = {std::min(run.left, band.left), run.top, std::max(run.right, band.right),
                   band.bottom};
            return;
        }
        m_dirty.add(run);
        run = band;
    };
    // Relies on the spans coming from top to bottom and, within a band, from left to right: a span
    // with the same top just moves the band's right side.
    shown.for_each_span([&](int top, int bottom, int left, int right) {
        if (!band.empty() && top == band_top) {
            band.right = right;
            return;
        }
        if (!band.empty()) end_band();
        band_top = top;
        band = {left, top, right, bottom};
    });
    // The last band and the last run have no successor to close them, so both are flushed here.
    end_band();
    m_dirty.add(run);
    if (m_dirty_shape)
        *m_dirty_shape = m_dirty_shape->united(shown);
    else
        m_dirty_shape = std::move(shown);
}

// Asks for one rectangle that covers the client; several that cover it together do not count,
// which errs towards false.
bool Form::wholly_dirty() const {
    const IntRect client{0, 0, m_client_width, m_client_height};
    for (const IntRect& r : m_dirty_rects.boxes())
        if (r.contains(client)) return true;
    return false;
}

void Form::forget_dirty_within(const gfx::IntRect& area) {
    auto within = [&](const IntRect& r) { return area.contains(r); };
    // Boxes that reach beyond `area` stay whole, so their inner part may be composed again later.
    m_dirty.erase_if(within);
    m_dirty_rects.erase_if(within);
    // Composing goes by the boxes of m_dirty; with none left the finer records would serve nothing
    // and could only widen later work.
    if (m_dirty.empty()) {
        m_dirty_rects.clear();
        m_dirty_shape.reset();
    } else if (m_dirty_shape) {
        *m_dirty_shape =
            m_dirty_shape->subtracted(Region::rect(area.left, area.top, area.right, area.bottom));
    }
}

void Form::compose_dirty_box(const gfx::IntRect& box) {
    if (!m_dirty_shape || m_dirty_shape->bounds().intersected(box).empty()) {
        compose(m_framebuffer, box);
        return;
    }
    // Within a box that a shape reaches, what was marked there: the shape's
    // part and the rectangles'.
    Region marked = m_dirty_shape->intersected(box);
    for (const IntRect& r : m_dirty_rects.boxes()) {
        const IntRect part = r.intersected(box);
        if (!part.empty())
            marked = marked.united(Region::rect(part.left, part.top, part.right, part.bottom));
    }
    if (marked.empty()) return;
    const IntRect client{0, 0, m_client_width, m_client_height};
    paint_contents(m_framebuffer, *this, Clip(marked), client);
    if (m_focus_mark) draw_focus_mark(m_framebuffer, *m_focus_mark, marked.bounds());
    // A popup paints over all of its box: within the bounds of what was
    // marked, its pixels outside the marked shape are the ones already there.
    if (m_popup) m_popup->paint(m_framebuffer, marked.bounds());
}

void Form::show_drawing_within(const gfx::IntRect& area) {
    m_drawing_shown.add(area.intersected({0, 0, m_client_width, m_client_height}));
}

namespace {

// `all` grown to take in `r`, which is not empty (IntRect::united, without the
// call: a refresh adds a box or two to every frame).
void grow(IntRect& all, const IntRect& r) {
    if (all.empty()) {
        all = r;
        return;
    }
    all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
           std::max(all.bottom, r.bottom)};
}

} // namespace

gfx::IntRect Form::compose_dirty(std::vector<gfx::IntRect>* composed) {
    return compose_waiting(nullptr, composed);
}

gfx::IntRect Form::compose_refreshed(const gfx::IntRect& area,
                                     std::vector<gfx::IntRect>* composed) {
    return compose_waiting(&area, composed);
}

gfx::IntRect Form::compose_waiting(const gfx::IntRect* refreshed,
                                   std::vector<gfx::IntRect>* composed) {
    IntRect all;
    if (!refreshed) {
        // Drawing on the panels that was shown is marked like any other
        // change, so it is composed with the rest, shapes and all.
        if (!m_drawing_shown.empty()) {
            Damage drawn;
            for (const IntRect& r : m_drawing_shown.boxes())
                take_unshown_drawing(r, drawn);
            m_drawing_shown.clear();
            for (const IntRect& r : drawn.boxes())
                mark_dirty(r);
        }
        if (composed) composed->clear();
        if (m_dirty.empty()) return {};
        for (const IntRect& r : m_dirty.boxes()) {
            compose_dirty_box(r);
            grow(all, r);
        }
        if (composed)
            m_dirty.take_boxes(*composed);
        else
            m_dirty.clear();
        m_dirty_rects.clear();
        m_dirty_shape.reset();
        return all;
    }
    // A refresh: the boxes marked, cut to the area, and all the drawing there
    // are each composed whole (a shape marked elsewhere in a box is no reason
    // to look into the box's pieces for so few pixels). What waits elsewhere
    // keeps waiting.
    if (composed) composed->clear();
    const IntRect a = refreshed->intersected({0, 0, m_client_width, m_client_height});
    if (a.empty()) return {};
    Damage changed;
    for (const IntRect& r : m_dirty.boxes())
        changed.add(r.intersected(a));
    take_unshown_drawing(a, changed);
    m_drawing_shown.erase_if([&](const IntRect& r) { return a.contains(r); });
    forget_dirty_within(a);
    for (const IntRect& r : changed.boxes()) {
        compose(m_framebuffer, r);
        grow(all, r);
    }
    if (composed) *composed = changed.boxes(); // into the storage it has: `changed` goes
    return all;
}

bool Form::take_picture(const gfx::Bitmap& picture, const gfx::IntRect& area) {
    // A picture of another size is refused before anything is changed.
    if (picture.width() != m_client_width || picture.height() != m_client_height) return false;
    if (m_framebuffer.width() != m_client_width || m_framebuffer.height() != m_client_height) {
        m_framebuffer = picture;
        m_dirty.clear();
        m_dirty_rects.clear();
        m_dirty_shape.reset();
        m_drawing_shown.clear();
        return true;
    }
    IntRect box = area.intersected({0, 0, m_client_width, m_client_height});
    // All records of damage are cleared below, so the copied box must take in everything they
    // covered; otherwise changes outside `area` would be forgotten without reaching the
    // framebuffer.
    box = box.united(m_dirty.bounds()).united(m_drawing_shown.bounds());
    if (!box.empty()) m_framebuffer.blit(picture, box, box.left, box.top);
    m_dirty.clear();
    m_dirty_rects.clear();
    m_dirty_shape.reset();
    m_drawing_shown.clear();
    return true;
}

const gfx::Bitmap& Form::framebuffer() {
    // This uses up the damage and drops the returned box, so a later compose_dirty() will not
    // report these areas for presenting.
    compose_dirty();
    return m_framebuffer;
}

} // namespace forms
