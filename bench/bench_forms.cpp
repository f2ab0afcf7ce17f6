// The compositor on a window laid out like the program's own: a 965 x 611 form
// with frames, picture panels (one of them the 2160 x 1080 map behind a panel
// with two rounded holes), labels, shapes and images.
//
// Budgets: a full composite under 1 ms; a Refresh of one 140 x 140 panel, with
// its present, under 100 us.

#include "platform/forms/forms.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace forms;
using gfx::RGB;

constexpr double T = kTwipsPerPixel;

class NullBackend : public Backend {
  public:
    void pump_os_events(Host&) override {}
    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        benchmark::DoNotOptimize(frame.pixel(dirty.left, dirty.top));
    }
    std::uint64_t now_ms() override { return 0; }
};

// A picture with some texture, so copies cannot be mistaken for fills.
Picture textured(int w, int h, bool transparent_ground = false) {
    gfx::Bitmap b(w, h);
    std::vector<std::uint8_t> alpha;
    if (transparent_ground) alpha.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            b.set_pixel(x, y, RGB(x * 7, y * 5, (x ^ y) & 0xFF));
            if (transparent_ground) {
                const int dx = x - w / 2, dy = y - h / 2;
                alpha[std::size_t(y) * w + x] = 4 * (dx * dx + dy * dy) < w * h ? 255 : 0;
            }
        }
    return make_picture(std::move(b), std::move(alpha));
}

template <class T_, class Parent>
T_* placed(Parent& parent, const std::string& name, double l, double t, double w, double h) {
    auto* c = parent.template add<T_>(name);
    c->Move(l, t);
    c->SetWidth(w);
    c->SetHeight(h);
    return c;
}

Label* label(Container& parent, const std::string& caption, double l, double t, COLORREF colour) {
    auto* lab = parent.add<Label>("Label");
    lab->Move(l, t);
    lab->SetFont(Font{"Arial Black", 9.75, false, 204});
    lab->SetForeColor(colour);
    lab->SetBackStyleTransparent(true);
    lab->SetAutoSize(true);
    lab->SetCaption(caption);
    return lab;
}

struct Window {
    Form form{"Form1", 965, 611};
    PictureBox* disc = nullptr;
    PictureBox* map = nullptr;

    Window() {
        form.SetBackColor(RGB(255, 255, 255));
        placed<Frame>(form, "Frame4", 6900, 7620, 750, 30)->SetBackColor(RGB(255, 0, 0));
        placed<Frame>(form, "Frame3", 7260, 7260, 30, 705)->SetBackColor(RGB(255, 0, 0));

        auto* binoculars = placed<PictureBox>(form, "Picture4", 0, 6330, 14530, 2830);
        binoculars->SetBackColor(RGB(64, 64, 64));
        binoculars->Cls();
        label(*binoculars, "Долгота", 8280, 0, RGB(0, 255, 0));
        label(*binoculars, "Широта", 4530, 0, RGB(0, 255, 0));
        label(*binoculars, "140° E", 9480, 0, RGB(0, 255, 0));
        label(*binoculars, "45° NB", 5550, 0, RGB(0, 255, 0));
        auto* plate = placed<Shape>(*binoculars, "Shape5", 0, 60, 14415, 2655);
        plate->SetShape(ShapeKind::RoundedRectangle);
        plate->SetBorderWidth(2);
        plate->SetFillStyle(FillStyle::Solid);
        plate->SetFillColor(0);
        gfx::HRGN base = gfx::CreateRectRgn(1, 1, 14530, 2830);
        for (int left : {10, 450}) {
            gfx::HRGN hole = gfx::CreateRoundRectRgn(left, 20, left + 510, 179, 200, 200);
            gfx::CombineRgn(base, base, hole, gfx::RGN_DIFF);
            gfx::DeleteObject(hole);
        }
        SetWindowRgn(binoculars->hWnd(), base, gfx::TRUE);

        auto* holder = placed<Frame>(form, "Frame1(1)", 14940, 60, 4425, 6525);
        for (int i = 0; i < 5; ++i)
            placed<PictureBox>(*holder, "Surface", 60, 60 + i * 2200, 2100, 2100)
                ->SetBorderStyle(0);

        auto* upper = placed<Frame>(form, "Frame2", 0, 0, 14625, 6345);
        upper->SetBackColor(0);
        auto* bar = placed<HScrollBar>(*upper, "HScroll2", 18 * T, 174 * T, 117 * T, 21 * T);
        bar->SetMax(280);
        bar->SetValue(29);
        disc = placed<PictureBox>(*upper, "PicDark", 10 * T, 28 * T, 140 * T, 140 * T);
        disc->SetBorderStyle(0);
        disc->SetPicture(textured(140, 140));
        SetWindowRgn(disc->hWnd(), gfx::CreateEllipticRgn(29, 0, 111, 140), gfx::TRUE);
        auto* world = placed<PictureBox>(*upper, "world", 172 * T, 60 * T, 0, 0);
        world->SetBorderStyle(0);
        world->SetAutoSize(true);
        world->SetPicture(textured(360, 180));
        auto* strip = placed<PictureBox>(*upper, "Picture2", 30, 4530, 14430, 1770);
        strip->SetBorderStyle(0);
        strip->SetBackColor(RGB(0, 0, 128));
        strip->SetScaleMode(ScaleMode::Pixels);
        strip->Cls();
        for (int i = 0; i < 12; ++i) {
            label(*strip, "September", 6 + 80 * i, 84, RGB(255, 255, 255));
            label(*strip, "Degree 113.5", 4 + 80 * i, 102, RGB(255, 255, 0));
        }
        auto* latitudes = placed<PictureBox>(*upper, "Picture3", 166 * T, 0, 795 * T, 303 * T);
        latitudes->SetBorderStyle(0);
        latitudes->SetBackColor(0);
        latitudes->SetScaleMode(ScaleMode::Pixels);
        latitudes->Cls();
        for (int i = 0; i < 7; ++i) {
            label(*latitudes, "60*NB", 240 + 60 * (i % 4), 40 + 36 * i, RGB(0, 255, 0));
            auto* box =
                placed<Shape>(*latitudes, "Shape2", 238 + 60 * (i % 4), 4 + 36 * i, 126, 56);
            box->SetBorderColor(RGB(255, 0, 0));
            auto* image = latitudes->add<Image>("Image1");
            image->Move(300 + 60 * (i % 4), 4 + 36 * i);
            image->SetPicture(textured(60, 60, i % 2 == 0));
        }
        auto* frame = placed<Shape>(*latitudes, "Shape4", 190, 1, 605, 299);
        frame->SetShape(ShapeKind::RoundedRectangle);
        frame->SetBorderWidth(2);
        auto* bright = placed<PictureBox>(*upper, "PicBright(0)", 10 * T, 28 * T, 140 * T, 140 * T);
        bright->SetBorderStyle(0);
        bright->SetPicture(textured(140, 140));
        label(*upper, "Illumination 20 %", 12 * T, 10 * T, RGB(255, 255, 0));
        auto* arrow = placed<Image>(*upper, "V(0)", 48 * T, 208 * T, 0, 0);
        arrow->SetPicture(textured(74, 67, true));
        placed<Shape>(*upper, "Shape1", 4 * T, 4 * T, 161 * T, 295 * T)->SetBorderWidth(3);

        map = placed<PictureBox>(form, "Picture1", -9030, -570, 0, 0);
        map->SetBorderStyle(0);
        map->SetAutoSize(true);
        map->SetPicture(textured(2160, 1080));
        map->Move(-9030 + 484 * T, -570 + 508 * T);

        auto* ground = placed<Shape>(form, "Shape6", 30, 6390, 14565, 2715);
        ground->SetFillStyle(FillStyle::Solid);
        ground->SetFillColor(RGB(0, 0, 64));
    }
};

void full_composite(benchmark::State& state) {
    Window w;
    gfx::Bitmap fb(965, 611);
    for (auto _ : state) {
        w.form.compose(fb);
        benchmark::DoNotOptimize(fb.pixel(500, 300));
    }
    state.SetItemsProcessed(state.iterations() * 965 * 611);
}
BENCHMARK(full_composite)->Unit(benchmark::kMicrosecond);

void refresh_disc_panel(benchmark::State& state) {
    Window w;
    NullBackend backend;
    Host host(w.form, backend);
    host.present_now();
    for (auto _ : state)
        w.disc->Refresh();
}
BENCHMARK(refresh_disc_panel)->Unit(benchmark::kMicrosecond);

// What one mouse move over the small map costs on screen: the large map moves
// behind the binoculars and everything it uncovered or covered is repainted.
void move_magnifier(benchmark::State& state) {
    Window w;
    NullBackend backend;
    Host host(w.form, backend);
    host.present_now();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 60;
        w.map->Move(-9000 + step * 90.0, -400 + step * 45.0);
        host.present_if_changed();
    }
}
BENCHMARK(move_magnifier)->Unit(benchmark::kMicrosecond);

// A phase update's visible part: a new window region for the disc and the
// read-out, repainted once.
void phase_update_repaint(benchmark::State& state) {
    Window w;
    NullBackend backend;
    Host host(w.form, backend);
    host.present_now();
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 70;
        SetWindowRgn(w.disc->hWnd(), gfx::CreateEllipticRgn(v, 0, 140 - v, 140), gfx::TRUE);
        host.present_if_changed();
    }
}
BENCHMARK(phase_update_repaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
