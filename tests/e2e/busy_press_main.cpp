// Kestavar on a machine that is busy right after every press: once a press
// of the left button has been handled, the program pauses 500 ms and then
// until the test says to carry on (a line on stdin), having said "paused" on
// stdout. Whatever the test does meanwhile (a release) waits in the window
// system, as it does when a slow school computer stalls. Once a release is
// handled it says "released"; after each tick of a held button (the scroll
// bar's repeats) it says "tick". Each gives the phase then.

#include "app/fonts.h"
#include "app/window_testing.h"
#include "platform/desktop/desktop.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/host_testing.h"
#include "platform/system/services.h"
#include "platform/system/system_services.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main() {
    auto system = make_system_services();
    sys::set_services(system.get());
    auto fonts = make_system_font_fallback();
    forms::text::set_font_fallback(fonts.get());
    kestavar::hand_fonts_to_toolkit();
    kestavar::MoonWindow window;
    // Each report gives the phase (the scroll bar's value) as it is then.
    forms::HostTesting::after_each_event([&window](const forms::Event& e) {
        if (e.type == forms::Event::Type::Tick) {
            std::printf("tick %d\n", kestavar::WindowTesting(window).slider().Value());
            std::fflush(stdout);
            return;
        }
        if (e.button != forms::vbLeftButton) return;
        if (e.type == forms::Event::Type::MouseUp) {
            std::printf("released %d\n", kestavar::WindowTesting(window).slider().Value());
            std::fflush(stdout);
            return;
        }
        if (e.type != forms::Event::Type::MouseDown) return;
        std::printf("paused %d\n", kestavar::WindowTesting(window).slider().Value());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string line;
        std::getline(std::cin, line);
    });
    const int status = desktop::run(window);
    forms::HostTesting::after_each_event(nullptr);
    return status;
}
