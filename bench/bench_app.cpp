// The program's own work, as a user drives it, in a window without a screen:
// - a phase update run by a scroll event, including the repaint of the window
//   (budget: median under 1 ms, goal 0.3 ms);
// - a press on the map, the twelve thumbnails composed but not sent to a screen
//   (budget: median under 2 ms);
// - a mouse move over the map, including the repaint (budget: under 1 ms);
// - start-up without a screen: building the window, its Load and the first frame.

#include "app/moon_window_testing.h"
#include "bench/started_window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestavar;
using Window = bench::StartedWindow;

void PhaseUpdateByScroll(benchmark::State& state) {
    Window w;
    int v = 0;
    for (auto _ : state) {
        // A drag moves the thumb one step at a time; each step repaints.
        v = v >= 280 ? 0 : v + 1;
        controls_of(*w.form).phase_slider->SetValue(v);
        w.host->present_if_changed();
    }
}
BENCHMARK(PhaseUpdateByScroll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void PressOnMap(benchmark::State& state) {
    Window w;
    const auto map = controls_of(*w.form).small_map->rect_on_form();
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
    const auto map = controls_of(*w.form).small_map->rect_on_form();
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
