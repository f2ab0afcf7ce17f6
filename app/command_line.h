#pragma once
// What the desktop programs (the Linux window, the .exe) do with their command
// line before a window opens: choose the language (asked, else remembered),
// and answer --help and --version on the terminal instead of opening one.

#include "app/options.h"

#include <optional>
#include <string>

namespace kestavar {

// The language a command line asks for (its --language=CODE, if the program
// knows that language), chosen before the rest is read so that what the
// program says about the rest is said in it; else the remembered one.
void choose_language_from_command_line(int argc, const char* const* argv);

// What --help or --version print (in the language chosen), or nothing when
// the window is to open.
std::optional<std::string> start_from_command_line(const Options& options);

// The usage, the options and every language in its own name.
std::string help_text();

} // namespace kestavar
