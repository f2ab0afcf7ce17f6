// Kestavar on a web page: the window on a canvas, with the browser's clock and language.

#include "app/moon_window.h"
#include "platform/system/services.h"
#include "platform/web/web.h"

int main() {
    static auto browser = web::make_browser_services();
    sys::set_services(browser.get());
    static kestavar::MoonWindow window;
    web::run(window);
    return 0;
}
