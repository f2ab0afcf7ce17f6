#pragma once
// Handle calls that only the tests, the fuzzers and the benchmarks make, to
// build regions and read contexts the way other drawing code would; the
// program makes its regions as values (region.h) and hands them over with
// create_region. They are built on the drawing layer's own calls, so the
// product carries none of them.

#include "platform/gfx/context.h"
#include "platform/gfx/gdi.h"

#include <utility>

namespace gfx {

// CombineRgn modes and results.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

inline int region_type(const Region& r) {
    if (r.empty()) return NULLREGION;
    return r.is_rect() ? SIMPLEREGION : COMPLEXREGION;
}

inline HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return create_region(Region::rect(left, top, right, bottom));
}

inline int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    Region* d = region_to_change(dest);
    const Region* ra = region_to_change(a);
    if (!d || !ra) return RGN_ERROR;
    if (mode == RGN_COPY) {
        if (d != ra) *d = *ra;
        return region_type(*d);
    }
    const Region* rb = region_to_change(b);
    if (!rb) return RGN_ERROR;
    Region result;
    switch (mode) {
    case RGN_AND:
        result = ra->intersected(*rb);
        break;
    case RGN_OR:
        result = ra->united(*rb);
        break;
    case RGN_XOR:
        result = ra->xored(*rb);
        break;
    case RGN_DIFF:
        result = ra->subtracted(*rb);
        break;
    default:
        return RGN_ERROR;
    }
    *d = std::move(result);
    return region_type(*d);
}

inline int OffsetRgn(HRGN rgn, int dx, int dy) {
    Region* r = region_to_change(rgn);
    if (!r) return RGN_ERROR;
    r->translate_by(dx, dy);
    return region_type(*r);
}

inline BOOL PtInRegion(HRGN rgn, int x, int y) {
    const Region* r = region_to_change(rgn);
    return r && r->contains(x, y) ? TRUE : FALSE;
}

inline BOOL GetWorldTransform(HDC dc, XFORM* xform) {
    const detail::DeviceContext* c = detail::context_of(dc);
    if (!c || !xform) return FALSE;
    *xform = c->xform;
    return TRUE;
}

inline BOOL FillRgn(HDC dc, HRGN rgn, COLORREF colour) {
    detail::DeviceContext* c = detail::context_of(dc);
    const Region* r = region_to_change(rgn);
    if (!c || !c->target || !r) return FALSE;
    detail::note_drawn(*c, c->effective_xform(), r->bounds());
    return detail::paint_region(*c->target, *r, c->effective_xform(), colour) ? TRUE : FALSE;
}

} // namespace gfx
