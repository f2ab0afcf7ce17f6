#pragma once
// A user's own settings, kept where the platform keeps them: a file per
// setting in $XDG_CONFIG_HOME/kestavar/ (else ~/.config/kestavar/) on Linux.
// A setting that cannot be read is empty; one that cannot be written is
// forgotten, never an error the pupil sees.

#include <string>
#include <string_view>

namespace sys {

// `name` is a plain word ("language"); anything else reads as empty and writes nothing.
std::string read_user_setting(std::string_view name);
bool write_user_setting(std::string_view name, std::string_view value);

} // namespace sys
