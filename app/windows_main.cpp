// Kestavar for Windows: opens the window and runs it until it is closed.

#include "app/moon_window.h"
#include "platform/system/services.h"
#include "platform/win32/win32.h"

int main() {
    auto system = win32::make_services();
    sys::set_services(system.get());
    kestavar::MoonWindow window;
    return win32::run(window);
}
