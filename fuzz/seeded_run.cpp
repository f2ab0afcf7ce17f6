// Runs a fuzz target without libFuzzer, for the test suite: a fixed number of
// inputs from a seeded generator, so every run checks the same inputs, or the
// files named on the command line (to replay what the fuzzer found).
//
// usage: seeded_run SEED COUNT [MAX_LEN]
//        seeded_run FILE...

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input being run, written out when the target aborts so it can be replayed.
const std::vector<std::uint8_t>* g_current = nullptr;

void save_current_input(int) {
    if (g_current != nullptr) {
        if (std::FILE* f = std::fopen("failing-input", "wb")) {
            std::fwrite(g_current->data(), 1, g_current->size(), f);
            std::fclose(f);
            std::fputs("the failing input is in ./failing-input\n", stderr);
        }
    }
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

bool is_number(const char* s) {
    if (*s == '\0') return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

int replay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%d inputs replayed\n", argc - 1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !is_number(argv[1])) return replay(argc, argv);
    if (argc < 3 || !is_number(argv[2])) {
        std::fprintf(stderr, "usage: %s SEED COUNT [MAX_LEN] | %s FILE...\n", argv[0], argv[0]);
        return 2;
    }
    std::mt19937 random(std::uint32_t(std::strtoul(argv[1], nullptr, 10)));
    const long count = std::strtol(argv[2], nullptr, 10);
    const std::size_t max_len = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 512;
    std::vector<std::uint8_t> input;
    g_current = &input;
    std::signal(SIGABRT, save_current_input);
    std::size_t total = 0;
    for (long n = 0; n < count; ++n) {
        input.resize(1 + random() % max_len);
        for (std::uint8_t& b : input)
            b = std::uint8_t(random());
        total += input.size();
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs, %zu bytes, no failure\n", count, total);
    return 0;
}
