// Kestavar for Windows: opens the window and runs it until it is closed. The
// command line chooses the language as on Linux (app/command_line.h), and
// the pupil's choice is remembered under HKEY_CURRENT_USER\Software\Kestavar.

#include "app/command_line.h"
#include "app/fonts.h"
#include "app/languages.h"
#include "app/moon_window.h"
#include "app/options.h"
#include "app/window_picture.h"
#include "platform/system/services.h"
#include "platform/system/user_settings.h"
#include "platform/win32/console.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_fonts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The user's Pictures folder, else the profile itself, in UTF-8 as the
// program keeps every path. The profile is read as UTF-16: the ANSI code page
// cannot spell every user's name (a Cyrillic one on a Western Windows), and
// getenv's "?" for each letter it lacks names no folder.
std::string pictures_folder() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (!profile || !*profile) return "";
    const auto utf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    std::error_code error;
    const std::filesystem::path home(profile);
    const std::filesystem::path pictures = home / L"Pictures";
    if (std::filesystem::is_directory(pictures, error)) return utf8(pictures);
    return std::filesystem::is_directory(home, error) ? utf8(home) : "";
}

} // namespace

int main(int argc, char** argv) {
    auto system = win32::make_services();
    sys::set_services(system.get());
    kestavar::set_language_memory(
        {[] { return sys::read_user_setting("language"); },
         [](const std::string& tag) { sys::write_user_setting("language", tag); }});
    kestavar::choose_language_from_command_line(argc, argv);
    const kestavar::Options options = kestavar::parse_command_line(argc, argv);
    if (const auto answer = kestavar::start_from_command_line(options)) {
        win32::print_to_console(*answer);
        return 0;
    }
    if (!options.problem.empty()) std::fprintf(stderr, "%s\n", options.problem.c_str());
    auto fonts = win32::make_system_fonts();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::set_pictures_folder(pictures_folder);
    kestavar::MoonWindow window;
    window.open_with(options.opening);
    return win32::run(window);
}
