// Writes a C++ source file that holds the bytes of a file as an array.
// usage: embed <input> <output.cpp> <symbol>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed <input> <output.cpp> <symbol>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "#include <cstddef>\n#include <cstdint>\nnamespace embedded {\n");
    std::fprintf(out, "extern const std::uint8_t %s[];\nextern const std::size_t %s_size;\n", argv[3],
                 argv[3]);
    std::fprintf(out, "alignas(16) const std::uint8_t %s[] = {", argv[3]);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", (i % 24 == 0) ? "\n" : "", unsigned(bytes[i]));
    if (bytes.empty()) std::fprintf(out, "0");
    std::fprintf(out, "\n};\nconst std::size_t %s_size = %zu;\n}\n", argv[3], bytes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
