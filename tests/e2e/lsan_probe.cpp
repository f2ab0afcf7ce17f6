// A leak of the program's own, for the check that the session libraries'
// suppressions (lsan.supp) do not hide one: run with them in force, this must
// still fail.

#include <cstdio>
#include <cstring>

namespace {
char* g_kept = nullptr;
}

int main() {
    char* block = new char[1032];
    std::memset(block, 1, 1032);
    g_kept = block;
    g_kept = nullptr; // the only pointer is dropped: a leak
    std::puts("leaked 1032 bytes");
    return 0;
}
