// Renders the window without a screen after a scripted list of events, and
// saves it as PNG: kestavar-snapshot [--language=CODE] OUT.png [SCRIPT] (the script's `save PATH`
// lines may save more frames on the way). The window runs in the same event
// loop as on a screen, the script its input.
//
// The month and the locale come from the system unless KESTAVAR_MONTH (1..12)
// is set, which keeps pictures comparable from one month to the next;
// --language=CODE chooses a language as the window's command line does (and
// nothing remembered is read: a picture depends on its arguments alone).

#include "app/fonts.h"
#include "app/languages.h"
#include "app/moon_window.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/system/services.h"
#include "platform/headless/headless.h"
#include "platform/system/system_services.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

class MonthOverride : public sys::Services {
  public:
    MonthOverride(sys::Services& inner, int month) : m_inner(inner), m_month(month) {}
    int current_month() override { return m_month; }
    std::string month_name(int m) override { return m_inner.month_name(m); }
    std::string decimal_separator() override { return m_inner.decimal_separator(); }

  private:
    sys::Services& m_inner;
    int m_month;
};

} // namespace

int main(int argc, char** argv) {
    std::string language;
    if (argc > 1 && std::string(argv[1]).starts_with("--language=")) {
        language = std::string(argv[1]).substr(11);
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kestavar-snapshot [--language=CODE] OUT.png [SCRIPT]\n");
        return 2;
    }
    auto system = make_system_services();
    std::unique_ptr<sys::Services> fixed;
    if (const char* month = std::getenv("KESTAVAR_MONTH")) {
        int m = std::atoi(month);
        if (m >= 1 && m <= 12) fixed = std::make_unique<MonthOverride>(*system, m);
    }
    sys::set_services(fixed ? fixed.get() : system.get());
    if (!language.empty() && !kestavar::choose_language(language)) {
        std::fprintf(stderr, "kestavar-snapshot: no language %s\n", language.c_str());
        return 2;
    }
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();

    std::ifstream file;
    std::istringstream no_script;
    if (argc == 3) {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "kestavar-snapshot: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    kestavar::MoonWindow window;
    headless::ScriptBackend backend(
        window, argc == 3 ? static_cast<std::istream&>(file) : no_script, std::cerr);
    forms::run(window, backend);
    if (!backend.ok()) return 1;
    if (!headless::save_png(window.framebuffer(), argv[1])) {
        std::fprintf(stderr, "kestavar-snapshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
