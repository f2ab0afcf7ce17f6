#include "platform/headless/headless.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The decoder is compiled once, in the assets library; only its declarations here.
#include <stb_image.h>

#include <fstream>
#include <iterator>

namespace headless {

Backend::Backend(int width_px, int height_px) : m_screen(width_px, height_px) {}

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

std::optional<gfx::Bitmap> load_png(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (data.empty()) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &channels, 3);
    if (!rgb) return std::nullopt;
    gfx::Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = rgb + (std::size_t(y) * w + x) * 3;
            out.set_pixel(x, y, gfx::RGB(p[0], p[1], p[2]));
        }
    stbi_image_free(rgb);
    return out;
}

} // namespace headless
