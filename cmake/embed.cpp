// Writes a C++ source file that holds the bytes of a file as an array.
//
// usage: embed [--runs | --pixels] <input> <output.cpp> <symbol>
//
// With --runs the input is a PNG picture of a few flat opaque colours, stored
// instead as runs of palette colours; with --pixels a PNG picture is stored as
// its plain pixels (assets/assets.cpp gives both layouts). Either decodes in a
// fraction of the time a PNG takes, which matters for a web page's start: the
// PNG decoder is a large function that the browser compiles a second time,
// for speed, while the page starts, once it has run for a while.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The picture's pixels as R, G, B, A bytes; null (with a word on standard
// error) when it cannot be read or is too large for the layouts' 16-bit sizes.
stbi_uc* read_png(const std::vector<unsigned char>& png, int& w, int& h, const char* name) {
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
    if (!rgba) {
        std::fprintf(stderr, "embed: %s is not a picture stb_image reads\n", name);
        return nullptr;
    }
    if (w > 0xFFFF || h > 0xFFFF) {
        std::fprintf(stderr, "embed: %s is larger than 65535 pixels across\n", name);
        stbi_image_free(rgba);
        return nullptr;
    }
    return rgba;
}

void put_size(std::vector<unsigned char>& out, int w, int h) {
    out.push_back((unsigned char)(w & 0xFF));
    out.push_back((unsigned char)(w >> 8));
    out.push_back((unsigned char)(h & 0xFF));
    out.push_back((unsigned char)(h >> 8));
}

bool to_pixels(const std::vector<unsigned char>& png, std::vector<unsigned char>& out,
               const char* name) {
    int w = 0, h = 0;
    stbi_uc* rgba = read_png(png, w, h, name);
    if (!rgba) return false;
    const std::size_t count = std::size_t(w) * h;
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i)
        opaque &= rgba[i * 4 + 3] == 255;
    out = {'K', 'P', 'I', 'X'};
    put_size(out, w, h);
    out.push_back(opaque ? 0 : 1);
    for (std::size_t i = 0; i < count; ++i)
        out.insert(out.end(), rgba + i * 4, rgba + i * 4 + 3);
    if (!opaque)
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(rgba[i * 4 + 3]);
    stbi_image_free(rgba);
    return true;
}

bool to_runs(const std::vector<unsigned char>& png, std::vector<unsigned char>& out,
             const char* name) {
    int w = 0, h = 0;
    stbi_uc* rgba = read_png(png, w, h, name);
    if (!rgba) return false;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::vector<unsigned char> index(std::size_t(w) * h);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        if (p[3] != 255) {
            std::fprintf(stderr, "embed: %s has transparent pixels; runs hold opaque pictures\n",
                         name);
            stbi_image_free(rgba);
            return false;
        }
        const std::uint32_t colour = (std::uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
        std::size_t k = 0;
        while (k < palette.size() && palette[k] != colour)
            ++k;
        if (k == palette.size()) {
            if (palette.size() == 256) {
                std::fprintf(stderr, "embed: %s has more than 256 colours\n", name);
                stbi_image_free(rgba);
                return false;
            }
            palette.push_back(colour);
        }
        index[i] = (unsigned char)k;
    }
    stbi_image_free(rgba);

    out = {'K', 'R', 'U', 'N'};
    put_size(out, w, h);
    out.push_back((unsigned char)(palette.size() - 1));
    for (std::uint32_t c : palette) {
        out.push_back((unsigned char)(c >> 16));
        out.push_back((unsigned char)(c >> 8));
        out.push_back((unsigned char)c);
    }
    for (std::size_t i = 0; i < index.size();) {
        std::size_t j = i + 1;
        while (j < index.size() && index[j] == index[i])
            ++j;
        out.push_back(index[i]);
        for (std::uint64_t length = j - i;; length >>= 7) {
            if (length < 0x80) {
                out.push_back((unsigned char)length);
                break;
            }
            out.push_back((unsigned char)(0x80 | (length & 0x7F)));
        }
        i = j;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool runs = argc == 5 && std::strcmp(argv[1], "--runs") == 0;
    const bool pixels = argc == 5 && std::strcmp(argv[1], "--pixels") == 0;
    if (argc != 4 && !runs && !pixels) {
        std::fprintf(stderr, "usage: embed [--runs | --pixels] <input> <output.cpp> <symbol>\n");
        return 2;
    }
    const char* input = argv[argc - 3];
    const char* output = argv[argc - 2];
    const char* symbol = argv[argc - 1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", input);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (runs || pixels) {
        std::vector<unsigned char> converted;
        if (!(runs ? to_runs : to_pixels)(bytes, converted, input)) return 1;
        bytes = std::move(converted);
    }
    std::FILE* out = std::fopen(output, "wb");
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", output);
        return 1;
    }
    std::fprintf(out, "#include <cstddef>\n#include <cstdint>\nnamespace embedded {\n");
    std::fprintf(out, "extern const std::uint8_t %s[];\nextern const std::size_t %s_size;\n",
                 symbol, symbol);
    std::fprintf(out, "alignas(16) const std::uint8_t %s[] = {", symbol);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", (i % 24 == 0) ? "\n" : "", unsigned(bytes[i]));
    if (bytes.empty()) std::fprintf(out, "0");
    std::fprintf(out, "\n};\nconst std::size_t %s_size = %zu;\n}\n", symbol, bytes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
