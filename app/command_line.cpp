#include "app/command_line.h"

#include "app/catalogue.h"
#include "app/languages.h"

#include <algorithm>

#ifndef KESTAVAR_VERSION
#define KESTAVAR_VERSION "0"
#endif

namespace kestavar {

std::string help_text() {
    const Words& w = words();
    std::string text = w.help_usage + "\n" + options_help() + w.help_languages + "\n";
    for (const Language& l : languages()) {
        std::string tag = std::string("  ") + l.tag;
        tag.resize(std::max<std::size_t>(tag.size() + 2, 12), ' ');
        text += tag + l.own_name + "\n";
    }
    return text;
}

void choose_language_from_command_line(int argc, const char* const* argv) {
    // The --language= the program knows; a wrong one, or one given twice (as
    // on the page's link), is the parser's to report, and leaves the
    // remembered language.
    std::optional<std::string> asked;
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (!arg.starts_with("--language=") && arg != "--language") continue;
        ++given;
        if (find_language(arg.substr(std::min<std::size_t>(arg.size(), 11))))
            asked = std::string(arg.substr(std::min<std::size_t>(arg.size(), 11)));
    }
    choose_language_at_start(given == 1 ? asked : std::nullopt);
}

std::optional<std::string> start_from_command_line(const Options& options) {
    if (options.help) return help_text();
    if (options.version) return std::string("Kestavar ") + KESTAVAR_VERSION + "\n";
    return std::nullopt;
}

} // namespace kestavar
