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

// The user's Pictures folder, else the profile itself.
std::string pictures_folder() {
    const char* profile = std::getenv("USERPROFILE");
    if (!profile || !*profile) return "";
    std::error_code error;
    const std::string pictures = std::string(profile) + "\\Pictures";
    if (std::filesystem::is_directory(pictures, error)) return pictures;
    return std::filesystem::is_directory(profile, error) ? profile : "";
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
