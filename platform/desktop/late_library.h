#pragma once
// Libraries the window needs only now and then, opened when first needed
// rather than by the loader at start: a window that never uses them maps none
// of them.

#include <span>
#include <string>

namespace desktop {

// One function to find in a library: its symbol's name, and the function
// pointer (of the function's own type) that is to point at it.
struct LateCall {
    const char* name;
    void* pointer; // the address of the function pointer
};

// Opens the library `soname` and points each call's pointer at its function:
// all or none. On failure every pointer is left as it was, the library is not
// kept open, and `why` (if given) says what was missing. A library that was
// opened stays loaded until the process ends.
bool open_late_library(const char* soname, std::span<const LateCall> calls,
                       std::string* why = nullptr);

} // namespace desktop

// Lists a late library's functions for open_late_library: one
// `desktop::LateCall{"name", &name}` each.
#define KESTAVAR_LATE_CALL(name) desktop::LateCall{#name, &name},
