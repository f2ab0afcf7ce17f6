// The compositor on the program's own window: the 965 x 611 form with its
// frames, picture panels (one of them the 2160 x 1080 map behind the panel
// with the two rounded lenses), labels, shapes and images, as start-up leaves it.
//
// Budgets: a full composite under 1 ms; a Refresh of one 140 x 140 panel, with
// its present, under 100 us.

#include "bench/started_window.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using Window = bench::StartedWindow;
using forms::SetWindowRgn;

// A picture panel of the window by the name its designer gave it: the
// toolkit's own work is timed on the controls as start-up leaves them, the
// window's state aside.
forms::Control* find(forms::Control& in, const std::string& name) {
    for (forms::Control* child : in.children()) {
        if (child->name() == name) return child;
        if (forms::Control* found = find(*child, name)) return found;
    }
    return nullptr;
}
forms::PictureBox& panel(forms::Control& in, const std::string& name) {
    auto* found = dynamic_cast<forms::PictureBox*>(find(in, name));
    if (!found) throw std::out_of_range("no panel named " + name);
    return *found;
}

void full_composite(benchmark::State& state) {
    Window w;
    gfx::Bitmap fb(965, 611);
    for (auto _ : state) {
        w.form->compose(fb);
        benchmark::DoNotOptimize(fb.pixel(500, 300));
    }
    state.SetItemsProcessed(state.iterations() * 965 * 611);
}
BENCHMARK(full_composite)->Unit(benchmark::kMicrosecond);

void refresh_disc_panel(benchmark::State& state) {
    Window w;
    forms::PictureBox& disc = panel(*w.form, "PicDark");
    for (auto _ : state)
        disc.Refresh();
}
BENCHMARK(refresh_disc_panel)->Unit(benchmark::kMicrosecond);

// What one mouse move over the small map costs on screen: the large map moves
// behind the binoculars and everything it uncovered or covered is repainted.
void move_magnifier(benchmark::State& state) {
    Window w;
    forms::PictureBox& large_map = panel(*w.form, "Picture1");
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 60;
        large_map.Move(-9000 + step * 90.0, -400 + step * 45.0);
        w.host->present_if_changed();
    }
}
BENCHMARK(move_magnifier)->Unit(benchmark::kMicrosecond);

// A phase update's visible part: a new window region for the disc, repainted once.
void phase_update_repaint(benchmark::State& state) {
    Window w;
    const forms::HWND disc = panel(*w.form, "PicDark").hWnd();
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 70;
        SetWindowRgn(disc,
                     gfx::CreateEllipticRgn(v, 0, 140 - v, 140), gfx::TRUE);
        w.host->present_if_changed();
    }
}
BENCHMARK(phase_update_repaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
