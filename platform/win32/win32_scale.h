#pragma once
// The Windows window on a high-density screen: drawn at the whole-number
// scale every backend uses (platform/gfx/screen_scale.h), chosen from the
// window's DPI, each form pixel painted as a block of screen pixels.
//
// Handles are passed as void* (HWND, HDC) so that this header, like every
// header of ours, can be read before windows.h.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/screen_fit.h"
#include "platform/gfx/screen_scale.h"

#include <cstdint>
#include <vector>

namespace win32 {

// Asks Windows to tell the program each screen's own DPI and to leave its
// pixels alone (per-monitor awareness, version 2) on the Windows versions
// that know of it; the manifest asks the same where it is read.
void declare_dpi_awareness();

// The scale of `window`, whose client area is width x height form pixels:
// KESTAVAR_SCALE when set, else the window's DPI (`dpi`, or when 0 what
// Windows says of the window), reduced until the window, frame and all,
// fits the work area of the screen it is on; and its client area: the form
// at that scale, or, where even scale 1 runs past the work area (an
// 800 x 600 screen), the largest client area of the form's proportions
// that fits.
struct WindowSize {
    int scale = 1;
    gfx::ClientSize client;
};
WindowSize window_size(void* window, unsigned dpi, int width, int height);

// The form pixels that cover the physical rectangle left..right, top..bottom.
gfx::IntRect form_area(int left, int top, int right, int bottom, int scale);

// Paints the form's frame into a device context, `area` (in form pixels) at
// the same place, each pixel a scale x scale block.
class FramePainter {
  public:
    void paint(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& area, int scale);

    // Full screen: the form as large as fits on a screen of screen_width x
    // screen_height (gfx::fit_on_screen), area averaged, black around it.
    // Paints the screen pixels that form pixels `area` reach; `whole` paints
    // every pixel of the screen, the black too.
    void paint_on_screen(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& area,
                         int screen_width, int screen_height, bool whole);

    // The same into `shown` of a client area of screen_width x screen_height
    // (a window shrunk to fit a small screen: its whole client area).
    void paint_resampled(void* dc, const gfx::Bitmap& frame, const gfx::IntRect& area,
                         const gfx::IntRect& shown, int screen_width, int screen_height,
                         bool whole);

  private:
    std::vector<std::uint32_t> m_scaled; // the area's pixels as blocks, reused
    gfx::AreaWeights m_across, m_down;   // for the full screen's size, kept while it lasts
};

} // namespace win32
