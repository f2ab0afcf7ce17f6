// Kestavar: opens the window and runs it until it is closed.

#include "app/moon_window.h"
#include "platform/desktop/desktop.h"
#include "platform/system/services.h"
#include "platform/system/system_services.h"

int main() {
    auto system = make_system_services();
    sys::set_services(system.get());
    kestavar::MoonWindow window;
    return desktop::run(window);
}
