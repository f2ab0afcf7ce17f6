#pragma once
// The folder where a user keeps pictures, as the desktop names it: the XDG
// user directory PICTURES ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs), else ~/Pictures, else the home folder itself;
// each only if it is a folder. Empty when there is no home.

#include <string>

namespace sys {

std::string pictures_folder();

// The PICTURES line of a user-dirs.dirs file's text, with $HOME put in:
// `XDG_PICTURES_DIR="$HOME/Bilder"` gives /home/x/Bilder. Empty when the
// text names none, or one that is not absolute.
std::string pictures_dir_in(const std::string& user_dirs, const std::string& home);

} // namespace sys
