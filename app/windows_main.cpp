// Kestavar for Windows: opens the window and runs it until it is closed.

#include "app/form1.h"
#include "platform/forms/services.h"
#include "platform/win32/win32.h"

int main() {
    auto system = win32::make_services();
    forms::set_services(system.get());
    kestavar::Form1 form;
    return win32::run(form);
}
