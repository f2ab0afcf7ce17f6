// Kestavar: opens the window and runs it until it is closed. The command
// line (app/options.h) may choose the opening's language; --help and
// --version answer on the terminal and open no window.

#include "app/catalogue.h"
#include "app/fonts.h"
#include "app/languages.h"
#include "app/moon_window.h"
#include "app/options.h"
#include "platform/desktop/desktop.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/system/services.h"
#include "platform/system/system_services.h"
#include "platform/system/user_settings.h"

#include <cstdio>

#ifndef KESTAVAR_VERSION
#define KESTAVAR_VERSION "0"
#endif

int main(int argc, char** argv) {
    auto system = make_system_services();
    sys::set_services(system.get());
    kestavar::set_language_memory(
        {[] { return sys::read_user_setting("language"); },
         [](const std::string& tag) { sys::write_user_setting("language", tag); }});
    const kestavar::Options options = kestavar::parse_command_line(argc, argv);
    kestavar::choose_language_at_start(options.opening.language);
    const kestavar::Words& words = kestavar::words();
    if (options.help) {
        std::printf("%s\n%s%s\n", words.help_usage.c_str(), kestavar::options_help().c_str(),
                    words.help_languages.c_str());
        for (const kestavar::Language& l : kestavar::languages())
            std::printf("  %-9s %s\n", l.tag, l.own_name);
        return 0;
    }
    if (options.version) {
        std::printf("Kestavar %s\n", KESTAVAR_VERSION);
        return 0;
    }
    if (!options.problem.empty()) std::fprintf(stderr, "%s\n", options.problem.c_str());
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::MoonWindow window;
    return desktop::run(window);
}
