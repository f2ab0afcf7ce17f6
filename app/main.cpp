// Kestavar: opens the window and runs it until it is closed. The command
// line (app/options.h) may choose the opening's language; --help and
// --version answer on the terminal and open no window.

#include "app/command_line.h"
#include "app/fonts.h"
#include "app/languages.h"
#include "app/moon_window.h"
#include "app/options.h"
#include "app/window_picture.h"
#include "platform/desktop/desktop.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/system/services.h"
#include "platform/system/pictures_folder.h"
#include "platform/system/system_services.h"
#include "platform/system/user_settings.h"

#include <cstdio>

int main(int argc, char** argv) {
    auto system = make_system_services();
    sys::set_services(system.get());
    kestavar::set_language_memory(
        {[] { return sys::read_user_setting("language"); },
         [](const std::string& tag) { sys::write_user_setting("language", tag); }});
    kestavar::choose_language_from_command_line(argc, argv);
    const kestavar::Options options = kestavar::parse_command_line(argc, argv);
    if (const auto answer = kestavar::start_from_command_line(options)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    if (!options.problem.empty()) std::fprintf(stderr, "%s\n", options.problem.c_str());
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::set_pictures_folder(sys::pictures_folder);
    kestavar::MoonWindow window;
    window.open_with(options.opening);
    return desktop::run(window);
}
