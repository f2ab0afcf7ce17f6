// Kestavar for Windows: opens the window and runs it until it is closed.

#include "app/fonts.h"
#include "app/moon_window.h"
#include "platform/system/services.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_fonts.h"

int main() {
    auto system = win32::make_services();
    sys::set_services(system.get());
    auto fonts = win32::make_system_fonts();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::MoonWindow window;
    return win32::run(window);
}
