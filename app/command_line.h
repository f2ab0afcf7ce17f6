#pragma once
// What the desktop programs (the Linux window, the .exe) do with their command
// line before a window opens: choose the language (asked, else remembered),
// and answer --help and --version on the terminal instead of opening one.

#include "app/options.h"

#include <optional>
#include <string>

namespace kestavar {

// Chooses the opening's language and returns what --help or --version print
// (in the language chosen), or nothing when the window is to open.
std::optional<std::string> start_from_command_line(const Options& options);

// The usage, the options and every language in its own name.
std::string help_text();

} // namespace kestavar
