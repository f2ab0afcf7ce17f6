// The program's own work, as a user drives it, in a window without a screen:
// - a phase update run by a scroll event, including the repaint of the window
//   (budget: median under 1 ms, goal 0.3 ms);
// - a press on the map, the twelve thumbnails composed but not sent to a screen
//   (budget: median under 2 ms);
// - a mouse move over the map, including the repaint (budget: under 1 ms);
// - start-up without a screen: building the window, its Load and the first frame.

#include "app/moon_window.h"
#include "platform/system/services.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kestavar;

class NullBackend : public forms::Backend {
  public:
    void pump_os_events(forms::Host&) override {}
    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        benchmark::DoNotOptimize(frame.pixel(dirty.left, dirty.top));
    }
    std::uint64_t now_ms() override { return 0; }
};

struct Window {
    sys::FixedServices services;
    NullBackend backend;
    std::unique_ptr<MoonWindow> form;
    std::unique_ptr<forms::Host> host;

    Window() {
        services.month = 3;
        sys::set_services(&services);
        form = std::make_unique<MoonWindow>();
        host = std::make_unique<forms::Host>(*form, backend);
        form->Load();
        host->present_now();
    }
    ~Window() {
        host.reset();
        form.reset();
        sys::set_services(nullptr);
    }
};

void PhaseUpdateByScroll(benchmark::State& state) {
    Window w;
    int v = 0;
    for (auto _ : state) {
        // A drag moves the thumb one step at a time; each step repaints.
        v = v >= 280 ? 0 : v + 1;
        w.form->phase_slider->SetValue(v);
        w.host->present_if_changed();
    }
}
BENCHMARK(PhaseUpdateByScroll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void PressOnMap(benchmark::State& state) {
    Window w;
    const auto map = w.form->small_map->rect_on_form();
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % 180;
        w.host->post({forms::Event::Type::MouseDown, map.left + 100, map.top + row, 1});
        w.host->post({forms::Event::Type::MouseUp, map.left + 100, map.top + row, 1});
        w.host->do_events();
    }
}
BENCHMARK(PressOnMap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void MouseMoveOverMap(benchmark::State& state) {
    Window w;
    const auto map = w.form->small_map->rect_on_form();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 350;
        w.host->post({forms::Event::Type::MouseMove, map.left + 5 + step, map.top + 5 + step / 2});
        w.host->do_events();
    }
}
BENCHMARK(MouseMoveOverMap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void StartupWithoutScreen(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        benchmark::DoNotOptimize(w.form->framebuffer().pixel(0, 0));
    }
}
BENCHMARK(StartupWithoutScreen)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
