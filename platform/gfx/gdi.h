#pragma once
// The drawing calls the program uses, by the names its authors know them by.
// Those only tests, fuzzers and benchmarks make stand in tests/gfx/handle_calls.h.
// Handles are 32-bit values into tables owned here; a handle that names nothing
// (never created, or already deleted) makes the call fail and change nothing.

#include "bitmap.h"
#include "damage.h"
#include "region.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

using HRGN = std::uint32_t;
using HDC = std::uint32_t;
using HGDIOBJ = std::uint32_t;
using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;

struct XFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};

// Real-to-integer: nearest, ties to even, saturating at the type's range. NaN gives 0.
std::int32_t round_to_i32(double v);
std::int16_t round_to_i16(double v);

// --- regions ---------------------------------------------------------------
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
BOOL DeleteObject(HGDIOBJ handle);

// Region handles hand out and take back values for the layers above.
HRGN create_region(Region r);
const Region* region_of(HRGN rgn); // nullptr when the handle names nothing
Region* region_to_change(HRGN rgn); // the same, to change in place
int live_region_count();
// New region and context handles are numbered upward from a mark, skipping
// live ones. Whoever rebuilds the same state (a test, the fuzzer) may set the
// mark back, so that a replay hands out the same numbers.
std::uint32_t handle_mark();
void set_handle_mark(std::uint32_t mark);
// Removes the region from the table and hands it over (for a window taking
// ownership of a region); nullopt when the handle names nothing.
std::optional<Region> take_region(HRGN rgn);

// --- drawing contexts ------------------------------------------------------
// A context draws into a bitmap that its creator owns and keeps alive until
// release_dc. It carries a pen, a brush, a graphics mode and a world transform.
HDC create_dc(Bitmap* target);
void release_dc(HDC dc);
Bitmap* bitmap_of(HDC dc); // nullptr when the handle names nothing
void retarget_dc(HDC dc, Bitmap* target);
int live_dc_count();

void SetDCPen(HDC dc, COLORREF colour, int width);    // width below 1 draws as 1
void SetDCBrush(HDC dc, COLORREF colour, bool solid); // not solid: shapes are not filled
int SetGraphicsMode(HDC dc, int mode);                // returns the old mode, 0 on failure
BOOL SetWorldTransform(HDC dc, const XFORM* xform);   // needs GM_ADVANCED

// Where the context has drawn since this was asked last (or since it was
// made), and from now on nothing: boxes of the device pixels that every
// writing call (shapes, regions, copies) wrote. A caller who took the bitmap
// with bitmap_of is taken to have drawn on all of it. Empty for a handle that
// names nothing.
Damage take_drawn_area(HDC dc);

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Stretches the source rectangle onto the destination rectangle (through the
// destination's world transform) with nearest-neighbour sampling; destination
// pixels stay untouched wherever the source pixel equals `key` exactly.
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    COLORREF key);

// The columns [first, last) of one row of offsets outside which nothing is picked.
struct PickedRun {
    int first = 0, last = 0;
};

// Where that copy takes its pixels from, for the grid of device pixels at rows
// rows[i] and columns cols[j] of dst's bitmap (columns in increasing order),
// without reading a colour: out[i * cols.size() + j] is the offset (row *
// width + column) into the source bitmap's pixels of the pixel the copy
// samples there, or -1 where the copy leaves the pixel alone whatever the
// colours (outside the destination rectangle, or off dst's bitmap). A colour
// found there that is not the key is what TransparentBlt writes, so a caller
// may keep the offsets for as long as the transform and the rectangles stay
// the same. runs[i] is where row i's offsets lie: -1 before and after it and
// none within, since the rectangle the copy fills is convex. FALSE, with
// nothing written, for arguments TransparentBlt refuses, an `out` not of
// rows.size() * cols.size() offsets, `runs` not of rows.size(), or columns
// not in increasing order. Made for the turned thumbnails, which keep what it
// gives (phase/turn.h says which benchmark).
BOOL transparent_blt_sources(HDC dst, std::span<const int> rows, std::span<const int> cols,
                             std::span<std::int32_t> out, std::span<PickedRun> runs, int x, int y,
                             int w, int h, HDC src, int sx, int sy, int sw, int sh);

// Draws at (x, y) of dst, as TransparentBlt copies a w x h source one to one
// there, the picture whose pixel (j, i) is the pixel of src's bitmap at offset
// picks[i * w + j], for picks and runs as transparent_blt_sources gives them
// for a source of src's size: only the runs are looked at, and the offsets in
// them are not checked again; dst is left alone where a pick is equal to
// `key` or `key2`. FALSE, with nothing drawn, for a handle that names
// nothing, an empty rectangle, picks not of w * h offsets, runs not of h rows
// or reaching beyond w columns, or a transform TransparentBlt refuses.
// Benchmark: bench/instructions.py, "press on the map" 2.44 M instructions
// checking every offset against 2.34 M along the runs.
BOOL transparent_blt_picked(HDC dst, int x, int y, int w, int h, HDC src,
                            std::span<const std::int32_t> picks, std::span<const PickedRun> runs,
                            COLORREF key, COLORREF key2);

// A circle about (cx, cy) in pixels: the pixels whose centres lie within
// `radius` and farther than `radius - width` form the outline; those within
// `radius - width` are the interior, filled only when `fill` is set.
struct CircleStyle {
    COLORREF outline = 0;
    int width = 1;
    bool filled = false;
    COLORREF fill = 0;
};
void draw_circle(Bitmap& target, double cx, double cy, double radius, const CircleStyle& style);

} // namespace gfx
