#pragma once
// The program's window after its start-up, in March, on a screen that drops
// every frame: what the benchmarks of the window's work run on.

#include "tests/fixed_services.h"
#include "app/fonts.h"
#include "app/moon_window.h"
#include "platform/system/services.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

class NullBackend : public forms::Backend {
  public:
    void pump_os_events(forms::Host&) override {}
    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        benchmark::DoNotOptimize(frame.pixel(dirty.left, dirty.top));
    }
    std::uint64_t now_ms() override { return 0; }
};

struct StartedWindow {
    sys::FixedServices services;
    NullBackend backend;
    std::unique_ptr<kestavar::MoonWindow> form;
    std::unique_ptr<forms::Host> host;

    StartedWindow() {
        services.month = 3;
        sys::set_services(&services);
        kestavar::hand_fonts_to_toolkit();
        form = std::make_unique<kestavar::MoonWindow>();
        host = std::make_unique<forms::Host>(*form, backend);
        host->load();
        host->present_now();
    }
    ~StartedWindow() {
        host.reset();
        form.reset();
        sys::set_services(nullptr);
    }
    StartedWindow(const StartedWindow&) = delete;
    StartedWindow& operator=(const StartedWindow&) = delete;
};

} // namespace bench
