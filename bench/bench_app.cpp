// The program's own work, as a user drives it, in a window without a screen:
// - a phase update run by a scroll event, including the repaint of the window
//   (goal: 0.1 ms);
// - a press on the map, the twelve thumbnails composed but not sent to a screen
//   (goal: 0.4 ms);
// - a mouse move over the map, including the repaint (goal: 0.1 ms);
// - start-up without a screen: building the window, its Load and the first frame.
// The table at the end sets each median beside its goal.
//
// bench_app --instructions WORK COUNT runs WORK (phase, press, move or start) COUNT
// times outside the benchmark library, for callgrind to count its
// instructions (bench/instructions.py): a count stays steady on a noisy
// machine where a time does not.

#include "app/window_testing.h"
#include "bench/started_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kestavar;
using Window = bench::StartedWindow;

// One step of each work; `i` counts the steps.
void phase_step(Window& w, int i) {
    // A drag moves the thumb one step at a time; each step repaints.
    WindowTesting(*w.form).slide_to(1 + i % 280);
    w.host->present_if_changed();
}

void press_step(Window& w, int i) {
    const auto map = WindowTesting(*w.form).small_map().rect_on_form();
    const int row = (37 * (i + 1)) % 180;
    w.host->post({forms::Event::Type::MouseDown, map.left + 100, map.top + row, 1});
    w.host->post({forms::Event::Type::MouseUp, map.left + 100, map.top + row, 1});
    w.host->do_events();
}

void move_step(Window& w, int i) {
    const auto map = WindowTesting(*w.form).small_map().rect_on_form();
    const int step = (7 * (i + 1)) % 350;
    w.host->post({forms::Event::Type::MouseMove, map.left + 5 + step, map.top + 5 + step / 2});
    w.host->do_events();
}

void PhaseUpdateByScroll(benchmark::State& state) {
    Window w;
    int i = 0;
    for (auto _ : state)
        phase_step(w, i++);
}
BENCHMARK(PhaseUpdateByScroll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void PressOnMap(benchmark::State& state) {
    Window w;
    int i = 0;
    for (auto _ : state)
        press_step(w, i++);
}
BENCHMARK(PressOnMap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void MouseMoveOverMap(benchmark::State& state) {
    Window w;
    int i = 0;
    for (auto _ : state)
        move_step(w, i++);
}
BENCHMARK(MouseMoveOverMap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void StartupWithoutScreen(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        benchmark::DoNotOptimize(w.form->framebuffer().pixel(0, 0));
    }
}
BENCHMARK(StartupWithoutScreen)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// Shows the medians as it goes and keeps them for the table of goals.
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_ms[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * unit_ms(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    void print_goals() const {
        struct Goal {
            const char* benchmark;
            const char* work;
            double goal_ms;
        };
        std::printf("\n%-44s %10s %10s\n", "work (median)", "ms", "goal ms");
        for (const Goal& g : {Goal{"PhaseUpdateByScroll", "phase update by the scroll bar", 0.1},
                              Goal{"PressOnMap", "press on the map", 0.4},
                              Goal{"MouseMoveOverMap", "mouse move over the map", 0.1}}) {
            auto it = m_ms.find(g.benchmark);
            if (it == m_ms.end()) continue;
            std::printf("%-44s %10.3f %10.3f  %s\n", g.work, it->second, g.goal_ms,
                        it->second <= g.goal_ms ? "met" : "not met");
        }
    }

  private:
    static double unit_ms(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        default: return 1e3;
        }
    }
    std::map<std::string, double> m_ms;
};

// The drivers callgrind counts (bench/instructions.py names them): each
// starts counting on entry, so the window's start-up stays out.
extern "C" [[gnu::noinline]] void counted_phase_updates(Window& w, int n) {
    for (int i = 0; i < n; ++i)
        phase_step(w, i);
}
// The same phase updates once the strip has been filled, which then follows the phase.
extern "C" [[gnu::noinline]] void counted_phase_updates_filled(Window& w, int n) {
    for (int i = 0; i < n; ++i)
        phase_step(w, i);
}
extern "C" [[gnu::noinline]] void counted_presses(Window& w, int n) {
    for (int i = 0; i < n; ++i)
        press_step(w, i);
}
extern "C" [[gnu::noinline]] void counted_moves(Window& w, int n) {
    for (int i = 0; i < n; ++i)
        move_step(w, i);
}

// Start-up, n times over: each window is built, loaded and first presented
// (bench/started_window.h) and then torn down, the tear-down counted too.
extern "C" [[gnu::noinline]] void counted_startups(int n) {
    for (int i = 0; i < n; ++i) {
        Window w;
        benchmark::DoNotOptimize(w.form->framebuffer().pixel(0, 0));
    }
}

int count_instructions(const char* work, int n) {
    if (!std::strcmp(work, "start")) {
        counted_startups(n);
        return 0;
    }
    Window w;
    if (!std::strcmp(work, "phase"))
        counted_phase_updates(w, n);
    else if (!std::strcmp(work, "phase_filled")) {
        press_step(w, 0);
        counted_phase_updates_filled(w, n);
    }
    else if (!std::strcmp(work, "press"))
        counted_presses(w, n);
    else if (!std::strcmp(work, "move"))
        counted_moves(w, n);
    else
        return 2;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !std::strcmp(argv[1], "--instructions"))
        return count_instructions(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_goals();
    benchmark::Shutdown();
    return 0;
}
