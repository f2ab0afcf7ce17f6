// Region handles, drawing contexts and the shape calls.

#include "platform/gfx/gdi.h"

#include "platform/gfx/context.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace gfx {

using detail::DeviceContext;

namespace detail {

namespace {
// The table is built at its first use. Adding other entries does not move a stored Region, so a
// pointer from find_region holds until that entry is erased.
std::unordered_map<std::uint32_t, Region>& region_table() {
    static std::unordered_map<std::uint32_t, Region> table;
    return table;
}
std::unordered_map<std::uint32_t, DeviceContext>& context_table() {
    static std::unordered_map<std::uint32_t, DeviceContext> table;
    return table;
}
} // namespace

// Small values are never issued, so a made-up handle such as 1 names nothing.
constexpr std::uint32_t kFirstHandle = 0x1000;

std::uint32_t& handle_counter() {
    static std::uint32_t counter = kFirstHandle;
    return counter;
}

std::uint32_t next_handle() {
    std::uint32_t& counter = handle_counter();
    // A free value is searched for because the counter can wrap to 0 or be set back by
    // set_handle_mark. If it is set back to 0x1000 while 0x1000 is still live, the next handle is
    // 0x1001.
    for (;;) {
        const std::uint32_t h = counter++;
        if (h < kFirstHandle) continue; // wrapped
        if (!region_table().contains(h) && !context_table().contains(h)) return h;
    }
}

DeviceContext* context_of(HDC dc) {
    auto it = context_table().find(dc);
    return it == context_table().end() ? nullptr : &it->second;
}

bool invert(const XFORM& xf, InverseMap& out) {
    const double m11 = xf.eM11, m12 = xf.eM12, m21 = xf.eM21, m22 = xf.eM22;
    const double det = m11 * m22 - m12 * m21;
    if (!std::isfinite(det) || det == 0 || !std::isfinite(xf.eDx) || !std::isfinite(xf.eDy))
        return false;
    // The 2x2 part is inverted and the offset is kept apart, to be subtracted first. With a scale
    // of 2 and eDx = 10, det is 4 and a is 0.5, so device x 13 gives 0.5 * (13 - 10) = 1.5.
    out = {m22 / det, -m21 / det, -m12 / det, m11 / det, xf.eDx, xf.eDy};
    // A tiny but nonzero determinant can still push a quotient to infinity, so the results are
    // tested as well.
    return std::isfinite(out.a) && std::isfinite(out.b) && std::isfinite(out.c) &&
           std::isfinite(out.d);
}

bool is_integer_translation(const XFORM& xf, int& tx, int& ty) {
    if (xf.eM11 != 1 || xf.eM12 != 0 || xf.eM21 != 0 || xf.eM22 != 1) return false;
    // Written as a negated <= so that NaN fails too. The range is settled before the casts to int
    // below, which would be undefined for larger values.
    if (!(std::fabs(xf.eDx) <= Region::kCoordLimit) || !(std::fabs(xf.eDy) <= Region::kCoordLimit))
        return false;
    if (xf.eDx != std::floor(xf.eDx) || xf.eDy != std::floor(xf.eDy)) return false;
    tx = int(xf.eDx);
    ty = int(xf.eDy);
    return true;
}

void note_drawn(DeviceContext& c, const XFORM& xf, const IntRect& logical) {
    if (!c.target || logical.empty()) return;
    const IntRect clip = c.target->rect();
    int tx = 0, ty = 0;
    if (is_integer_translation(xf, tx, ty)) {
        // Both within the region code's range, so the sums cannot overflow.
        const auto limit = [](int v) {
            return std::clamp(v, -Region::kCoordLimit, Region::kCoordLimit);
        };
        const IntRect moved{limit(logical.left) + tx, limit(logical.top) + ty,
                            limit(logical.right) + tx, limit(logical.bottom) + ty};
        // Drawing that falls wholly outside the bitmap gives an empty box here, which Damage::add
        // drops.
        c.drawn.add(moved.intersected(clip));
        return;
    }
    // All four corners are needed, since a mirror or rotation can make any of them the extreme
    // one. With eM11 = -1 and eDx = 20, x from 0 to 10 lands on 20 down to 10, so the right edge
    // gives min_x.
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (double x : {double(logical.left), double(logical.right)}) {
        for (double y : {double(logical.top), double(logical.bottom)}) {
            const double px = x * xf.eM11 + y * xf.eM21 + xf.eDx;
            const double py = x * xf.eM12 + y * xf.eM22 + xf.eDy;
            min_x = std::min(min_x, px), max_x = std::max(max_x, px);
            min_y = std::min(min_y, py), max_y = std::max(max_y, py);
        }
    }
    // NaN or infinity: no pixel centre maps back, but take all to be safe.
    if (!std::isfinite(min_x + max_x + min_y + max_y)) {
        c.drawn.add(clip);
        return;
    }
    // Clamping happens in double, before the cast, so far-off corners cannot overflow an int. A
    // span from 2.3 to 7.2 becomes 1 to 9 with the extra pixel on each side.
    const IntRect box{int(std::clamp(std::floor(min_x) - 1, 0.0, double(clip.right))),
                      int(std::clamp(std::floor(min_y) - 1, 0.0, double(clip.bottom))),
                      int(std::clamp(std::ceil(max_x) + 1, 0.0, double(clip.right))),
                      int(std::clamp(std::ceil(max_y) + 1, 0.0, double(clip.bottom)))};
    c.drawn.add(box);
}

// Returns false only when the transform cannot be inverted; having nothing to paint counts as
// success. Whole-pixel moves fill the region's spans directly, while other transforms test device
// pixels one by one.
bool paint_region(Bitmap& target, const Region& region, const XFORM& xf, COLORREF colour) {
    if (region.empty() || target.empty()) return true;
    int tx = 0, ty = 0;
    if (is_integer_translation(xf, tx, ty)) {
        const IntRect clip = target.rect();
        region.for_each_span([&](int top, int bottom, int left, int right) {
            target.fill_rect(IntRect{left, top, right, bottom}.translated(tx, ty).intersected(clip),
                             colour);
        });
        return true;
    }
    InverseMap inv{};
    if (!invert(xf, inv)) return false;
    // Device box of the region's bounds; every pixel centre in it is mapped back.
    const IntRect b = region.bounds();
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (double x : {double(b.left), double(b.right)}) {
        for (double y : {double(b.top), double(b.bottom)}) {
            const double px = x * xf.eM11 + y * xf.eM21 + xf.eDx;
            const double py = x * xf.eM12 + y * xf.eM22 + xf.eDy;
            min_x = std::min(min_x, px), max_x = std::max(max_x, px);
            min_y = std::min(min_y, py), max_y = std::max(max_y, py);
        }
    }
    // The extra pixel around the box costs a few tests but paints nothing wrong, since
    // region.contains decides for each pixel.
    const int x0 = int(std::clamp(std::floor(min_x) - 1, 0.0, double(target.width())));
    const int x1 = int(std::clamp(std::ceil(max_x) + 1, 0.0, double(target.width())));
    const int y0 = int(std::clamp(std::floor(min_y) - 1, 0.0, double(target.height())));
    const int y1 = int(std::clamp(std::ceil(max_y) + 1, 0.0, double(target.height())));
    const double limit = Region::kCoordLimit;
    for (int py = y0; py < y1; ++py) {
        // The non-const row() first gives the bitmap finished pixels of its own, so copies sharing
        // them do not see the paint.
        COLORREF* row = target.row(py);
        const double ry = py + 0.5 - inv.ey;
        for (int px = x0; px < x1; ++px) {
            const double rx = px + 0.5 - inv.ex;
            // Going from device back to logical leaves no gaps when enlarging: at scale 2, the
            // centres 0.5 and 1.5 map to 0.25 and 0.75, both logical pixel 0. floor is used
            // because a cast would put -0.25 in pixel 0 instead of -1.
            const double qx = std::floor(inv.a * rx + inv.b * ry);
            const double qy = std::floor(inv.c * rx + inv.d * ry);
            // NaN fails these tests as well, so the casts to int below only see values in range.
            if (!(std::fabs(qx) < limit) || !(std::fabs(qy) < limit)) continue;
            if (region.contains(int(qx), int(qy))) row[px] = colour;
        }
    }
    return true;
}

} // namespace detail

using detail::context_table;
using detail::region_table;

namespace {
Region* find_region(HRGN h) {
    auto it = region_table().find(h);
    return it == region_table().end() ? nullptr : &it->second;
}
} // namespace

// --- regions -------------------------------------------------------------------

HRGN create_region(Region r) {
    // next_handle has just found this value free in both tables, so the emplace cannot meet an
    // existing entry.
    const HRGN h = detail::next_handle();
    region_table().emplace(h, std::move(r));
    return h;
}

const Region* region_of(HRGN rgn) {
    return find_region(rgn);
}

Region* region_to_change(HRGN rgn) {
    return find_region(rgn);
}

// Moves the region out and retires its handle. A handle that names nothing gives nullopt, which
// keeps it distinct from an empty region.
std::optional<Region> take_region(HRGN rgn) {
    auto it = region_table().find(rgn);
    if (it == region_table().end()) return std::nullopt;
    Region r = std::move(it->second);
    region_table().erase(it);
    return r;
}

std::uint32_t handle_mark() {
    return detail::handle_counter();
}

// A mark below the first handle is raised to it, so 0 restarts at 0x1000. Handles still live are
// stepped over by next_handle.
void set_handle_mark(std::uint32_t mark) {
    detail::handle_counter() = std::max(mark, detail::kFirstHandle);
}

int live_region_count() {
    return int(region_table().size());
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    // 0 reports the failure; it lies below the first handle, so it is never a real region.
    if (!Region::fits_shape_box(left, top, right, bottom)) return 0;
    return create_region(Region::ellipse(left, top, right, bottom));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
    if (!Region::fits_shape_box(left, top, right, bottom)) return 0;
    return create_region(Region::round_rect(left, top, right, bottom, w, h));
}

// Only regions are looked up here. A context's handle gets FALSE and its context stays until
// release_dc.
BOOL DeleteObject(HGDIOBJ handle) {
    return region_table().erase(handle) ? TRUE : FALSE;
}

// --- drawing contexts -------------------------------------------------------------

HDC create_dc(Bitmap* target) {
    if (!target) return 0;
    const HDC h = detail::next_handle();
    DeviceContext context;
    // The context borrows the bitmap: release_dc does not free it, and it must stay alive while
    // calls draw through this handle.
    context.target = target;
    context_table().emplace(h, context);
    return h;
}

void release_dc(HDC dc) {
    context_table().erase(dc);
}

Bitmap* bitmap_of(HDC dc) {
    DeviceContext* c = detail::context_of(dc);
    if (!c) return nullptr;
    // Whoever holds the bitmap may write anywhere in it.
    if (c->target) c->drawn.add(c->target->rect());
    return c->target;
}

Damage take_drawn_area(HDC dc) {
    DeviceContext* c = detail::context_of(dc);
    // The exchange leaves the context's record empty, so the next call reports only what was drawn
    // after this one.
    return c ? std::exchange(c->drawn, Damage{}) : Damage{};
}

void retarget_dc(HDC dc, Bitmap* target) {
    DeviceContext* c = detail::context_of(dc);
    // Pen, brush, transform and the boxes already recorded carry over to the new bitmap. A null
    // target leaves the old one in place.
    if (c && target) c->target = target;
}

int live_dc_count() {
    return int(context_table().size());
}

void SetDCPen(HDC dc, COLORREF colour, int width) {
    if (DeviceContext* c = detail::context_of(dc)) {
        c->pen = colour;
        c->pen_width = std::max(width, 1);
    }
}

void SetDCBrush(HDC dc, COLORREF colour, bool solid) {
    if (DeviceContext* c = detail::context_of(dc)) {
        c->brush = colour;
        // With solid false the colour is kept but draw_shape leaves the interior pixels as they
        // were.
        c->brush_solid = solid;
    }
}

int SetGraphicsMode(HDC dc, int mode) {
    DeviceContext* c = detail::context_of(dc);
    if (!c || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    const int old = c->mode;
    // The stored transform survives a switch to compatible mode; effective_xform merely ignores it
    // until advanced mode returns.
    c->mode = mode;
    return old;
}

BOOL SetWorldTransform(HDC dc, const XFORM* xform) {
    DeviceContext* c = detail::context_of(dc);
    // Advanced mode must be set first. Every value is checked before the store, so a refused call
    // keeps the old transform.
    if (!c || !xform || c->mode != GM_ADVANCED) return FALSE;
    for (float v : {xform->eM11, xform->eM12, xform->eM21, xform->eM22, xform->eDx, xform->eDy})
        if (!std::isfinite(v)) return FALSE;
    c->xform = *xform;
    return TRUE;
}

namespace {
// The shape fills with the brush inside the pen, and the pen takes the rest of
// the shape: a frame on the inside of the box, so the two together cover
// exactly the shape's own pixels.
BOOL draw_shape(HDC dc, int left, int top, int right, int bottom, bool elliptic) {
    DeviceContext* c = detail::context_of(dc);
    if (!c || !c->target) return FALSE;
    if (elliptic && !Region::fits_shape_box(left, top, right, bottom)) return FALSE;
    const XFORM xf = c->effective_xform();
    detail::InverseMap inv{};
    // Asked only for its answer: a transform that cannot be inverted fails here, before any box is
    // noted or pixel painted.
    if (!detail::invert(xf, inv)) return FALSE;
    const Region shape = elliptic ? Region::ellipse(left, top, right, bottom)
                                  : Region::rect(left, top, right, bottom);
    if (shape.empty()) return TRUE;
    const IntRect box = shape.bounds();
    auto clamp = [](int v) { return std::clamp(v, -Region::kCoordLimit, Region::kCoordLimit); };
    // Corners may come in either order, so they are sorted before the pen is inset from them.
    const int l = clamp(std::min(left, right)), t = clamp(std::min(top, bottom));
    const int r = clamp(std::max(left, right)), b = clamp(std::max(top, bottom));
    const int pen = std::min(c->pen_width, Region::kMaxShapeSize);
    Region interior;
    if (elliptic) {
        // An interior exists only if more than two pen widths fit. A box from 0 to 10 with pen 3
        // leaves 3 to 7; with pen 5 nothing is left and the pen covers the whole shape.
        if ((long long)r - l > 2LL * pen && (long long)b - t > 2LL * pen)
            interior = Region::ellipse(l + pen, t + pen, r - pen, b - pen);
    } else {
        if (box.width() > 2 * pen && box.height() > 2 * pen)
            interior =
                Region::rect(box.left + pen, box.top + pen, box.right - pen, box.bottom - pen);
    }
    // The box of the whole shape covers both paint calls below, so one note is enough.
    detail::note_drawn(*c, xf, box);
    if (c->brush_solid) detail::paint_region(*c->target, interior, xf, c->brush);
    // Subtracting the interior keeps pen and brush on separate pixels, so the order of the two
    // calls does not matter.
    detail::paint_region(*c->target, shape.subtracted(interior), xf, c->pen);
    return TRUE;
}
} // namespace

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return draw_shape(dc, left, top, right, bottom, true);
}

// Unlike Ellipse, this takes no fits_shape_box test, and its interior is inset from the bounds of
// the region that was built.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return draw_shape(dc, left, top, right, bottom, false);
}

} // namespace gfx
