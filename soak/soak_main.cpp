// Soak run: a million phase updates and ten thousand presses on the map in one
// window, checking that no region leaks and that memory stays flat.
// usage: kestavar-soak [UPDATES] [PRESSES]

#include "tests/fixed_services.h"
#include "app/fonts.h"
#include "app/window_testing.h"
#include "platform/headless/headless.h"
#include "platform/system/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Finds the VmRSS line in Linux's /proc and reads the number after its six-character label; atol
// skips the padding and stops at the unit. Gives -1 where the file or the line is missing.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0, which skips that loop.
    const long updates = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long presses = argc > 2 ? std::atol(argv[2]) : 10000;

    sys::FixedServices services;
    services.month = 3;
    sys::set_services(&services);
    kestavar::hand_fonts_to_toolkit();
    kestavar::MoonWindow form;
    headless::Backend backend{965, 611};
    forms::Host host(form, backend);
    host.load();

    // Counted after load(), so the regions a loaded window keeps are the baseline and not a leak.
    const int regions_owned = gfx::live_region_count();
    const long rss_start = resident_kib();
    std::printf("start: %d live regions, %ld KiB resident\n", regions_owned, rss_start);

    auto started = std::chrono::steady_clock::now();
    long rss_peak = rss_start;
    bool leaked = false;
    for (long i = 0; i < updates; ++i) {
        // Sweep the range back and forth, as a pupil dragging the thumb would.
        long step = i % 560;
        // Steps 0 to 279 give 1 to 280, steps 280 to 559 give 279 down to 0.
        kestavar::WindowTesting(form).slide_to(int(step < 280 ? step + 1 : 559 - step));
        if ((i + 1) % 100000 == 0) {
            long rss = resident_kib();
            rss_peak = std::max(rss_peak, rss);
            int live = gfx::live_region_count();
            // Once set it stays set, even if a later count matches again; fewer regions than at
            // the start count too.
            leaked |= live != regions_owned;
            std::printf("%8ld updates: %d live regions, %ld KiB resident\n", i + 1, live, rss);
            std::fflush(stdout);
        }
    }
    double update_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    started = std::chrono::steady_clock::now();
    const auto map = kestavar::WindowTesting(form).small_map().rect_on_form();
    for (long i = 0; i < presses; ++i) {
        // Stays one pixel inside the left and top edges: offsets run 1 to 358 and 1 to 178. Press
        // 26 lands at 27, 5, since 182 % 178 is 4.
        int x = map.left + 1 + int(i % 358), y = map.top + 1 + int((i * 7) % 178);
        host.post({forms::Event::Type::MouseMove, x, y});
        host.post({forms::Event::Type::MouseDown, x, y, forms::vbLeftButton});
        host.post({forms::Event::Type::MouseUp, x, y, forms::vbLeftButton});
        host.do_events();
        // Every fifth press also changes the phase, within 0 to 280: press 25 slides to 325 % 281
        // = 44. The time per press includes these slides.
        if (i % 5 == 0) kestavar::WindowTesting(form).slide_to(int((i * 13) % 281));
    }
    double press_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The press loop takes no samples, so this one covers it, and also runs of under 100000
    // updates.
    long rss_end = resident_kib();
    rss_peak = std::max(rss_peak, rss_end);
    int live_end = gfx::live_region_count();
    leaked |= live_end != regions_owned;

    std::printf("end: %d live regions, %ld KiB resident (peak %ld KiB, growth %ld KiB)\n", live_end,
                rss_end, rss_peak, rss_end - rss_start);
    std::printf("%ld updates in %.1f s (%.1f us each); %ld presses in %.1f s (%.2f ms each)\n",
                updates, update_seconds, updates ? update_seconds * 1e6 / updates : 0.0, presses,
                press_seconds, presses ? press_seconds * 1e3 / presses : 0.0);
    sys::set_services(nullptr);
    // The exit status depends on the region counts alone; memory figures are only printed.
    if (leaked) {
        std::printf("FAILED: regions leaked\n");
        return 1;
    }
    return 0;
}
