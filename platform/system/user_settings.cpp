/*
 * Keeps small named values between runs, one text file for each name. Reading and writing share
 * the same name check and folder lookup, so a stored value is found again while the environment
 * stays the same. Only writing creates folders.
 */
#include "platform/system/user_settings.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace sys {

namespace {

// The name becomes a file name, so slashes and dots are refused along with digits and capitals.
bool plain_word(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

// The folder, made if need be; empty when there is no home to keep it in.
std::string folder(bool make) {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return "";
    const std::string dir = base + "/kestavar";
    if (make) {
        // mkdir makes one level at a time, so the base comes first. Results are ignored because
        // the folders usually exist already.
        mkdir(base.c_str(), 0700);
        mkdir(dir.c_str(), 0700);
    }
    return dir;
}

} // namespace

std::string read_user_setting(std::string_view name) {
    if (!plain_word(name)) return "";
    const std::string dir = folder(false);
    if (dir.empty()) return "";
    std::ifstream file(dir + "/" + std::string(name));
    std::string value;
    if (!file || !std::getline(file, value)) return "";
    return value.size() <= 64 ? value : "";
}

bool write_user_setting(std::string_view name, std::string_view value) {
    // Reading returns only the first line, so a value holding a line break would come back cut
    // short.
    if (!plain_word(name) || value.size() > 64 || value.find('\n') != value.npos) return false;
    const std::string dir = folder(true);
    if (dir.empty()) return false;
    std::ofstream file(dir + "/" + std::string(name), std::ios::trunc);
    file << value << "\n";
    return bool(file);
}

} // namespace sys
