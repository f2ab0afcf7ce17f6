// Kestavar: opens the window and runs it until it is closed.

#include "app/fonts.h"
#include "app/moon_window.h"
#include "platform/desktop/desktop.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/system/services.h"
#include "platform/system/system_services.h"

int main() {
    auto system = make_system_services();
    sys::set_services(system.get());
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::MoonWindow window;
    return desktop::run(window);
}
