#pragma once
// Handle calls that only the tests, the fuzzers and the benchmarks make, to
// build regions and read contexts the way other drawing code would; the
// program makes its regions as values (region.h) and hands them over with
// create_region. They are defined in gdi.cpp beside the others.

#include "platform/gfx/gdi.h"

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

HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL FillRgn(HDC dc, HRGN rgn, COLORREF colour);
BOOL GetWorldTransform(HDC dc, XFORM* xform);

} // namespace gfx
