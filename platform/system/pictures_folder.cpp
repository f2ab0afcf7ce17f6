/*
 * Finds the pictures folder by trying candidates from the most specific to the home folder. The
 * user-dirs text is read whole and handed to a parser that touches no files, and its answer counts
 * only if the folder exists. An unreadable file gives empty text, which names no folder, so the
 * search simply moves on.
 */
#include "platform/system/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace sys {

namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool is_folder(const std::string& path) {
    struct stat s {};
    return !path.empty() && stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

} // namespace

std::string pictures_dir_in(const std::string& user_dirs, const std::string& home) {
    std::istringstream lines(user_dirs);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, line)) {
        // The key must open the line, so a commented-out entry is passed over. The first line that
        // matches settles the answer, even when its value is rejected.
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return "";
        std::string value = line.substr(key.size(), end - key.size());
        // The file's one form of a path under the home: "$HOME/...".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : "";
    }
    return "";
}

std::string pictures_folder() {
    const char* home_env = std::getenv("HOME");
    const std::string home = home_env && home_env[0] == '/' ? home_env : "";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && xdg[0] == '/' ? std::string(xdg)
                               : home.empty()       ? std::string()
                                                    : home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::stringstream text;
        text << file.rdbuf();
        const std::string named = pictures_dir_in(text.str(), home);
        if (is_folder(named)) return named;
    }
    if (home.empty()) return "";
    if (is_folder(home + "/Pictures")) return home + "/Pictures";
    return is_folder(home) ? home : "";
}

} // namespace sys
