// Kestavar on a web page: the window on a canvas, with the browser's clock and language.

#include "app/fonts.h"
#include "app/moon_window.h"
#include "platform/system/services.h"
#include "platform/web/web.h"
#include "platform/web/web_fonts.h"

int main() {
    static auto browser = web::make_browser_services();
    sys::set_services(browser.get());
    static auto fonts = web::make_page_fonts();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    static kestavar::MoonWindow window;
    web::run(window);
    return 0;
}
