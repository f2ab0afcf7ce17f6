// Kestavar on a web page: the window on a canvas, with the browser's clock and language.

#include "app/form1.h"
#include "platform/forms/services.h"
#include "platform/web/web.h"

int main() {
    static auto browser = web::make_browser_services();
    forms::set_services(browser.get());
    static kestavar::Form1 form;
    web::run(form);
    return 0;
}
