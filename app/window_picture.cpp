// The PNG is written by stb_image_write, compiled here with its functions
// kept to this file (the snapshot tool links its own copy).

#include "app/window_picture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace kestavar {

namespace {

PicturesFolder g_folder = nullptr;

// A path the program keeps in UTF-8, as the file system takes it: on Windows
// as UTF-16, since a narrow name there is read in the ANSI code page.
std::filesystem::path file_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(file_path(path), error) || error;
}

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

} // namespace

void set_pictures_folder(PicturesFolder folder) {
    g_folder = folder;
}

std::string png_of(const gfx::Bitmap& frame) {
    const int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0) return {};
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const gfx::COLORREF* row = frame.row(y);
        unsigned char* out = rgb.data() + std::size_t(y) * std::size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = gfx::GetRValue(row[x]);
            out[3 * x + 1] = gfx::GetGValue(row[x]);
            out[3 * x + 2] = gfx::GetBValue(row[x]);
        }
    }
    std::string png;
    if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3)) return {};
    return png;
}

SavedPicture save_window_picture(const gfx::Bitmap& frame, int phase) {
    SavedPicture saved;
    saved.folder = g_folder ? g_folder() : std::string();
    if (saved.folder.empty()) return saved;
    const std::string png = png_of(frame);
    if (png.empty()) return saved;
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    const std::string folder =
        saved.folder.back() == separator ? saved.folder : saved.folder + separator;
    const std::string stem = folder + "Kestavar phase " + std::to_string(phase);
    // The first name not taken; past a thousand of one phase, none.
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".png";
        if (exists(path)) continue;
        std::ofstream file(file_path(path), std::ios::binary);
        if (!file.write(png.data(), std::streamsize(png.size())) || !file.flush()) {
            file.close();
            std::error_code error;
            std::filesystem::remove(file_path(path), error);
            return saved;
        }
        saved.saved = true;
        saved.path = path;
        return saved;
    }
    return saved;
}

} // namespace kestavar
