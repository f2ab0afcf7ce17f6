#pragma once
// Text for the terminal the .exe was started from (--help, --version): a
// windowed program has no console of its own, so it writes to its parent's,
// if it has one, and to its standard output where that is redirected.

#include <string>

namespace win32 {

void print_to_console(const std::string& utf8);

} // namespace win32
