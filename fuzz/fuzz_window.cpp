// Feeds the window arbitrary sequences of input: scroll values in and beyond
// the range, thumb drags, held arrows and trough with the clock running, keys,
// the wheel, mouse moves anywhere (also far outside while captured), presses,
// events arriving during the press's yield, a close during the yield, and
// platform calls with stale or made-up handles, a share of them aimed at live
// windows, contexts and regions; and, beside the window, the toolkit itself on
// a workbench of the input's own (fuzz/workbench.h).
//
// The window is built and loaded once; every input starts from the state it
// had then (fuzz/window_state.h) with a fresh host and the same handle
// numbers, so an input that fails replays alone.

#include "tests/fixed_services.h"
#include "app/fonts.h"
#include "app/window_testing.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/window_state.h"
#include "fuzz/workbench.h"
#include "phase/turn.h"
#include "tests/phase/whole_turn.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "tests/gfx/handle_calls.h"
#include "platform/system/services.h"
#include "tests/gfx/region_bands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxSteps = 256;
// How often the reset is checked by composing the whole window (see below).
#ifdef KESTAVAR_FUZZ_REPLAY
constexpr unsigned kCheckResetEvery = 1;
#else
constexpr unsigned kCheckResetEvery = 64;
#endif
// A real wheel reports one notch per event, a few when spun hard.
constexpr int kMaxWheelNotches = 3;

using fuzzing::Input;

forms::Event mouse(forms::Event::Type type, int x, int y, int button = 0) {
    forms::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

forms::Control* find_control(forms::Control& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (forms::Control* c : root.children())
        if (forms::Control* found = find_control(*c, name)) return found;
    return nullptr;
}

// A control by the name it was created with.
template <class T> T& find(forms::Control& root, const std::string& name) {
    T* found = dynamic_cast<T*>(find_control(root, name));
    if (!found) fail("a control the fuzzer drives is missing");
    return *found;
}

// A screen that checks what it is shown and keeps none of it: no one looks at
// the fuzzer's pixels, so copying every presented frame would only cost time.
// It remembers the box of everything presented: the host composes only what it
// presents, so that box bounds what the input composed.
class Screen : public forms::Backend {
  public:
    Screen(int width, int height) : m_width(width), m_height(height) {}
    void pump_os_events(forms::Host&) override {}
    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        if (frame.width() != m_width || frame.height() != m_height)
            fail("a frame presented is not the window's size");
        if (dirty.empty() || dirty.left < 0 || dirty.top < 0 || dirty.right > m_width ||
            dirty.bottom > m_height)
            fail("an area presented is empty or outside the window");
        m_shown = m_shown.united(dirty);
    }
    std::uint64_t now_ms() override { return m_now_ms; }
    void set_time(std::uint64_t ms) { m_now_ms = ms; }
    // Also counts `area`, composed without being presented.
    void composed(const gfx::IntRect& area) { m_shown = m_shown.united(area); }
    // The box of everything presented (or composed) since the last call.
    gfx::IntRect take_shown() { return std::exchange(m_shown, gfx::IntRect{}); }

  private:
    int m_width, m_height;
    std::uint64_t m_now_ms = 0;
    gfx::IntRect m_shown;
};

// The window, built once, and what every input starts from.
struct Fixture {
    sys::FixedServices services;
    std::unique_ptr<forms::text::FontFallback> fonts = make_system_font_fallback();
    std::unique_ptr<kestavar::MoonWindow> form;
    Screen backend{965, 611};
    std::unique_ptr<fuzzing::WindowState> start;
    fuzzing::SharedPictures pictures;

    Fixture() {
        sys::set_services(&services);
        // Characters the embedded fonts lack come from the system's, as in the program.
        forms::text::set_font_fallback(fonts.get());
        kestavar::hand_fonts_to_toolkit();
        form = std::make_unique<kestavar::MoonWindow>();
        {
            forms::Host host(*form, backend);
            form->Load();
            host.do_events();
            // Warm the glyph and layout caches with what the read-outs show.
            const gfx::IntRect map = find<forms::PictureBox>(*form, "world").rect_on_form();
            for (int i = 0; i < 8; ++i)
                host.post(mouse(forms::Event::Type::MouseMove, map.left + i * map.width() / 8,
                                map.top + i * map.height() / 8));
            host.do_events();
            (void)form->framebuffer();
        }
        make_pictures();
        const int regions = gfx::live_region_count();
        start = std::make_unique<fuzzing::WindowState>(*form);
        (void)backend.take_shown(); // the recorded picture is the start
        if (gfx::live_region_count() != regions) fail("the window's regions are not its own");
    }

    // The workbench's pictures, made once and shared: odd sizes, with and
    // without transparent pixels, and the window's own map.
    void make_pictures() {
        gfx::Bitmap stripes(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                stripes.set_pixel(x, y, gfx::RGB(36 * x, 50 * y, 200));
        pictures.list.push_back(forms::make_picture(stripes));
        std::vector<std::uint8_t> holes(81);
        for (std::size_t i = 0; i < holes.size(); ++i)
            holes[i] = (i % 3 == 0) ? 0 : 255;
        pictures.list.push_back(forms::make_picture(gfx::Bitmap(9, 9, gfx::RGB(255, 0, 0)), holes));
        pictures.list.push_back(forms::make_picture(gfx::Bitmap(1, 1, gfx::RGB(0, 128, 0))));
        pictures.list.push_back(forms::make_picture(gfx::Bitmap(3, 40, gfx::RGB(0, 0, 0)),
                                                    std::vector<std::uint8_t>(120, 0)));
        if (const forms::Picture& map = find<forms::PictureBox>(*form, "world").GetPicture())
            pictures.list.push_back(map);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Handles for platform calls: made up (any value, a small one, 0), or most
// often one that names something live of the kind the call wants, or of
// another kind. Regions made during the input are kept in a small pool, so
// combinations meet live operands; the pool is emptied when the input ends.
class Handles {
  public:
    explicit Handles(const fuzzing::WindowState& s) : m_state(s) {}
    ~Handles() {
        for (gfx::HRGN h : m_pool)
            gfx::DeleteObject(h);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    std::uint32_t region(Input& in) { return pick(in, in.byte() % 8 < 5 ? Kind::Region : Kind::Any); }
    std::uint32_t context(Input& in) { return pick(in, in.byte() % 8 < 5 ? Kind::Context : Kind::Any); }
    std::uint32_t window(Input& in) { return pick(in, in.byte() % 8 < 5 ? Kind::Window : Kind::Any); }

    // Keeps a region made by the input (replacing an older one when full).
    void keep(gfx::HRGN h) {
        if (h == 0) return;
        if (m_pool.size() < kPoolSize) {
            m_pool.push_back(h);
            return;
        }
        gfx::DeleteObject(m_pool[m_next]);
        m_pool[m_next] = h;
        m_next = (m_next + 1) % kPoolSize;
    }
    const std::vector<gfx::HRGN>& pool() const { return m_pool; }

  private:
    enum class Kind { Region, Context, Window, Any };
    static constexpr std::size_t kPoolSize = 4;

    std::uint32_t pick(Input& in, Kind kind) {
        const auto& windows = m_state.windows();
        const auto& contexts = m_state.contexts();
        if (kind == Kind::Any) {
            switch (in.byte() % 4) {
            case 0: return std::uint32_t(in.i32());
            case 1: return in.byte() % 4 == 0 ? 0u : std::uint32_t(in.byte()); // small values
            case 2: return m_state.region_mark() + in.byte() % 48; // near the regions' numbers
            default: kind = Kind(in.byte() % 3); break;
            }
        }
        switch (kind) {
        case Kind::Region:
            // The input's own regions, or the windows' (numbered from the mark).
            if (!m_pool.empty() && in.byte() % 4 != 0) return m_pool[in.byte() % m_pool.size()];
            return m_state.region_mark() + in.byte() % 4;
        case Kind::Context: return contexts[in.byte() % contexts.size()];
        case Kind::Window: return windows[in.byte() % windows.size()];
        case Kind::Any: break;
        }
        return 0;
    }

    const fuzzing::WindowState& m_state;
    std::vector<gfx::HRGN> m_pool;
    std::size_t m_next = 0;
};

// The value side of regions, on a live one: what it reports of itself agrees,
// and a builder fed its first rows (in either order) rebuilds that part of it.
void check_region_values(const gfx::Region& r, Input& in) {
    constexpr std::size_t kMaxRows = 64;
    long long area = 0;
    int bands = 0;
    std::vector<std::pair<int, std::vector<gfx::Region::Span>>> rows;
    for (const gfx::test::Band& b : gfx::test::bands(r)) {
        ++bands;
        for (const gfx::Region::Span& s : b.spans)
            area += (long long)(b.bottom - b.top) * (s.right - s.left);
        for (int y = b.top; y < b.bottom && rows.size() < kMaxRows; ++y)
            rows.emplace_back(y, b.spans);
    }
    if (area != r.area() || bands != r.band_count()) fail("a region's bands disagree with it");
    if (rows.empty()) return;
    gfx::RegionBuilder builder;
    if (in.byte() & 1)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            builder.add_row(it->first, it->second);
    else
        for (auto& row : rows)
            builder.add_row(row.first, row.second);
    const gfx::IntRect box = r.bounds();
    const gfx::Region part =
        r.intersected(gfx::Region::rect(box.left, box.top, box.right, rows.back().first + 1));
    if (!(builder.take() == part)) fail("a region rebuilt row by row differs");
}

// The workbench of one input, made when the input first reaches for it; when
// it goes, every window and context it made must go with it.
class Bench {
  public:
    explicit Bench(const fuzzing::SharedPictures& pictures) : m_pictures(pictures) {}
    ~Bench() {
        if (!m_bench) return;
        m_bench->check();
        const std::vector<forms::HWND> windows = m_bench->windows();
        m_bench.reset();
        for (forms::HWND w : windows)
            if (forms::control_of(w) != nullptr) fail("a window outlived its form");
        if (gfx::live_dc_count() != m_contexts) fail("a context outlived its panel");
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    fuzzing::Workbench& get() {
        if (!m_bench) {
            m_contexts = gfx::live_dc_count();
            m_bench = std::make_unique<fuzzing::Workbench>(m_pictures);
        }
        return *m_bench;
    }

  private:
    const fuzzing::SharedPictures& m_pictures;
    std::unique_ptr<fuzzing::Workbench> m_bench;
    int m_contexts = 0;
};

void run(Input& in, Fixture& f) {
    kestavar::MoonWindow& form = *f.form;
    Screen& backend = f.backend;
    forms::Host host(form, backend);
    Handles handles(*f.start);
    Bench bench(f.pictures);
    auto& bar_control = find<forms::HScrollBar>(form, "HScroll2");
    auto& world = find<forms::PictureBox>(form, "world");
    const gfx::IntRect map = world.rect_on_form();
    const gfx::IntRect bar = bar_control.rect_on_form();
    std::uint64_t now = 0;
    backend.set_time(now);

    for (int steps = 0; in.more() && steps < kMaxSteps && !host.close_requested(); ++steps) {
        switch (in.byte() % 21) {
        case 0: bar_control.SetValue(in.i16()); break;
        case 1: bar_control.SetValue(in.byte() % 281); break;
        case 2: host.post(mouse(forms::Event::Type::MouseMove, in.i16(), in.i16(), in.byte() % 8)); break;
        case 3: {
            int x = map.left + in.byte() % (map.width() + 40) - 20;
            int y = map.top + in.byte() % (map.height() + 40) - 20;
            host.post(mouse(forms::Event::Type::MouseMove, x, y, in.byte() % 8));
            break;
        }
        case 4: {
            int x = map.left + in.byte() % map.width(), y = map.top + in.byte() % map.height();
            auto type = (in.byte() & 1) ? forms::Event::Type::MouseDown
                                        : forms::Event::Type::MouseUp;
            host.post(mouse(type, x, y, 1 << (in.byte() % 3)));
            break;
        }
        case 5: { // a drag on the scroll bar, wherever it starts
            int x = bar.left + in.byte() % bar.width(), y = bar.top + in.byte() % bar.height();
            host.post(mouse(forms::Event::Type::MouseDown, x, y, forms::vbLeftButton));
            for (int n = in.byte() % 6; n > 0; --n)
                host.post(mouse(forms::Event::Type::MouseMove, x + in.i16() % 400, y + in.byte() % 64 - 32,
                                forms::vbLeftButton));
            host.post(mouse(forms::Event::Type::MouseUp, x, y, forms::vbLeftButton));
            break;
        }
        case 6: { // keys: mostly the ones the scroll bar and the map answer, Shift now and then
            static constexpr int kKeys[] = {
                forms::Key::Left,   forms::Key::Right,    forms::Key::Up,    forms::Key::Down,
                forms::Key::PageUp, forms::Key::PageDown, forms::Key::Home,  forms::Key::End,
                forms::Key::Tab,    forms::Key::Return,   forms::Key::Space, forms::Key::Escape};
            forms::Event e;
            e.type = (in.byte() % 8 == 0) ? forms::Event::Type::KeyUp : forms::Event::Type::KeyDown;
            const std::uint8_t k = in.byte();
            e.key = k < 240 ? kKeys[k % std::size(kKeys)] : k;
            e.shift = (k & 0x10) ? forms::vbShiftMask : 0;
            host.post(e);
            break;
        }
        case 7: {
            forms::Event e = mouse(forms::Event::Type::Wheel, bar.left + in.byte() % bar.width(),
                                   bar.top + in.byte() % bar.height());
            if (in.byte() & 1) { // over the map, or anywhere
                e.x = in.i16();
                e.y = in.i16();
            }
            e.wheel = int(in.byte() % (2 * kMaxWheelNotches + 1)) - kMaxWheelNotches;
            host.post(e);
            break;
        }
        case 8: { // time passes, as for a held arrow or trough
            forms::Event e;
            e.type = forms::Event::Type::Tick;
            now += in.byte() * 10;
            e.time_ms = now;
            e.button = in.byte() % 8;
            backend.set_time(now);
            host.post(e);
            break;
        }
        case 9: host.do_events(); break;
        case 10: // a press whose yield meets whatever is queued, even a close
            if (in.byte() % 4 == 0) host.post(mouse(forms::Event::Type::Close, 0, 0));
            world.MouseDown(1, 0, in.real(), in.real());
            break;
        case 11: world.MouseMove(0, 0, in.real(), in.real()); break;
        case 12: { // the platform with made-up, stale or live handles
            const gfx::HRGN a = handles.region(in), b = handles.region(in);
            gfx::CombineRgn(handles.region(in), a, b, in.byte() % 7);
            gfx::OffsetRgn(a, in.i16(), in.i16());
            gfx::PtInRegion(b, in.i16(), in.i16());
            switch (in.byte() % 3) {
            case 0: handles.keep(gfx::CreateRectRgn(in.i16(), in.i16(), in.i16(), in.i16())); break;
            case 1: handles.keep(gfx::CreateEllipticRgn(in.i16(), in.i16(), in.i16(), in.i16())); break;
            default:
                handles.keep(gfx::CreateRoundRectRgn(in.i16(), in.i16(), in.i16(), in.i16(),
                                                     in.i16(), in.i16()));
                break;
            }
            gfx::HRGN made = gfx::CreateRoundRectRgn(in.byte(), in.byte(), in.byte(), in.byte(),
                                                     in.byte(), in.byte());
            gfx::CombineRgn(made, made, handles.region(in), 1 + in.byte() % 5);
            forms::SetWindowRgn(handles.window(in), made, gfx::TRUE); // takes `made` either way
            const gfx::HDC dc = handles.context(in);
            gfx::Ellipse(dc, in.i16(), in.i16(), in.i16(), in.i16());
            const gfx::HDC to = (in.byte() & 3) == 0 ? dc : handles.context(in);
            gfx::TransparentBlt(to, in.i16(), in.i16(), in.i16(), in.i16(), dc, in.i16(), in.i16(),
                                in.i16(), in.i16(), std::uint32_t(in.i32()));
            if (in.byte() % 4 == 0) gfx::DeleteObject(handles.region(in));
            break;
        }
        case 13: {
            const std::int32_t window = std::int32_t(handles.window(in));
            kestavar::cut_binocular_lenses(window);
            (void)in.i32(); // four bytes kept, so that the seeds read as they were written
            (void)handles.window(in);
            const kestavar::WindowTesting window_view(form);
            window_view.show_phase(in.i32());
            const gfx::Bitmap& image = window_view.phase_image().image();
            gfx::Bitmap turned(image.width(), image.height());
            kestavar::turn_phase_image(image, in.i32(), window_view.state().layout.disc, turned);
            break;
        }
        case 14: { // press and hold on the scroll bar: arrows, trough or thumb
            const int x = bar.left + in.byte() % bar.width(), y = bar.top + in.byte() % bar.height();
            host.post(mouse(forms::Event::Type::MouseDown, x, y, forms::vbLeftButton));
            break;
        }
        case 15: { // the hold moves or ends, on the bar or off it
            const int x = bar.left + in.i16() % 600, y = bar.top + in.byte() % 80 - 40;
            const bool up = in.byte() & 1;
            host.post(mouse(up ? forms::Event::Type::MouseUp : forms::Event::Type::MouseMove, x, y,
                            forms::vbLeftButton));
            break;
        }
        case 16: { // regions filled and boxes drawn on the panels
            gfx::FillRgn(handles.context(in), handles.region(in), std::uint32_t(in.i32()));
            gfx::Rectangle(handles.context(in), in.i16(), in.i16(), in.i16(), in.i16());
            if (!handles.pool().empty())
                if (const gfx::Region* r = gfx::region_of(handles.pool()[in.byte() % handles.pool().size()]))
                    check_region_values(*r, in);
            break;
        }
        case 17: { // the context's transform set and read back
            const gfx::HDC dc = handles.context(in);
            gfx::SetGraphicsMode(dc, 1 + in.byte() % 3);
            gfx::XFORM x{};
            if (in.byte() & 1) { // any bits
                x = {in.real(), in.real(), in.real(), in.real(), in.real(), in.real()};
            } else { // a turn, a stretch and a shift such as a program would set
                const double angle = in.byte() * (6.283185307179586 / 256);
                const float sx = float(1 + in.byte() % 4) / float(1 + in.byte() % 4);
                const float sy = float(1 + in.byte() % 4) / float(1 + in.byte() % 4);
                x = {float(std::cos(angle)) * sx, float(std::sin(angle)) * sy,
                     -float(std::sin(angle)) * sx, float(std::cos(angle)) * sy,
                     float(in.i16() % 512), float(in.i16() % 512)};
            }
            gfx::SetWorldTransform(dc, &x);
            gfx::XFORM back{};
            gfx::GetWorldTransform(dc, &back);
            break;
        }
        case 18:
        case 19: bench.get().step(in); break;
        case 20: bench.get().draw_step(in); break;
        }
    }
    host.do_events();
    // What is still waiting (after a close, say) is composed as well.
    backend.composed(form.compose_dirty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    Input in(data, size);
    f.services.month = 1 + in.byte() % 12;
    f.services.separator = (in.byte() & 1) ? "," : ".";
    run(in, f);
    // Only windows hold regions between events; whatever else is left leaked.
    if (f.start->restore(f.backend.take_shown()) != 0) fail("regions leak");
    // The reset takes the recorded picture back instead of composing: now and
    // then (after every input when replaying) the window as put back is
    // composed whole to check that it still looks as recorded. A failure found
    // by the fuzzer may lie in any input since the last check.
    static unsigned restores = 0;
    if (restores++ % kCheckResetEvery == 0 && !f.start->composes_as_recorded())
        fail("the window as put back does not look as recorded");
    return 0;
}
