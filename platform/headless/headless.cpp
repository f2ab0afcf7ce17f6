/*
 * Stands in for a window by holding input and pixels in memory. Events queued beforehand reach the
 * host together at the next pump. Each present then copies the reported areas from the frame into
 * the kept screen, so pixels outside them stay as earlier presents left them.
 */
#include "platform/forms/event.h"
#include "platform/forms/host.h"
#include "platform/headless/headless.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace headless {

Backend::Backend(int width_px, int height_px) : m_screen(width_px, height_px) {}

// The swap empties the queue before posting starts, so an event queued during the loop waits for
// the next pump and cannot invalidate the iteration.
void Backend::pump_os_events(forms::Host& host) {
    std::vector<forms::Event> waiting;
    waiting.swap(m_os_events);
    for (const forms::Event& e : waiting)
        host.post(e);
}

void Backend::present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) {
    ++m_present_count;
    m_last_dirty = dirty;
    if (m_screen.width() != frame.width() || m_screen.height() != frame.height())
        m_screen = frame;
    else
        m_screen.blit(frame, dirty, dirty.left, dirty.top);
}

void Backend::present_areas(const gfx::Bitmap& frame, std::span<const gfx::IntRect> areas) {
    ++m_present_count;
    m_last_dirty = {};
    for (const gfx::IntRect& r : areas)
        m_last_dirty = m_last_dirty.united(r);
    // After a size change the old pixels no longer line up, so the whole frame is taken and the
    // areas need no copying.
    if (m_screen.width() != frame.width() || m_screen.height() != frame.height()) {
        m_screen = frame;
        return;
    }
    for (const gfx::IntRect& r : areas)
        m_screen.blit(frame, r, r.left, r.top);
}

bool save_png(const gfx::Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty()) return false;
    const int w = bitmap.width(), h = bitmap.height();
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const gfx::COLORREF* row = bitmap.row(y);
        unsigned char* out = rgb.data() + std::size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = static_cast<unsigned char>(gfx::GetRValue(row[x]));
            out[3 * x + 1] = static_cast<unsigned char>(gfx::GetGValue(row[x]));
            out[3 * x + 2] = static_cast<unsigned char>(gfx::GetBValue(row[x]));
        }
    }
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

} // namespace headless
