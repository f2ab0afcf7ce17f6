// Feeds the window arbitrary sequences of input: scroll values in and beyond
// the range, thumb drags, held arrows and trough with the clock running, keys,
// the wheel, mouse moves anywhere (also far outside while captured), presses,
// events arriving during the press's yield, a close during the yield, and
// platform calls with stale or made-up handles, a share of them aimed at live
// windows, contexts and regions.
//
// The window is built and loaded once; every input starts from the state it
// had then (fuzz/window_state.h) with a fresh host and the same handle
// numbers, so an input that fails replays alone.

#include "app/form1.h"
#include "fuzz/window_state.h"
#include "platform/forms/services.h"
#include "platform/headless/headless.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kMaxSteps = 256;
// A real wheel reports one notch per event, a few when spun hard.
constexpr int kMaxWheelNotches = 3;

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_pos < m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int16_t i16() { return std::int16_t(byte() | (byte() << 8)); }
    std::int32_t i32() { return std::int32_t(std::uint32_t(i16() & 0xFFFF) | (std::uint32_t(i16()) << 16)); }
    float real() {
        std::uint32_t bits = std::uint32_t(i32());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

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

// The window, built once, and what every input starts from.
struct Fixture {
    forms::FixedServices services;
    std::unique_ptr<kestavar::Form1> form;
    headless::Backend backend{965, 611};
    std::unique_ptr<fuzzing::WindowState> start;

    Fixture() {
        forms::set_services(&services);
        form = std::make_unique<kestavar::Form1>();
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
        const int regions = gfx::live_region_count();
        start = std::make_unique<fuzzing::WindowState>(*form);
        if (gfx::live_region_count() != regions) fail("the window's regions are not its own");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A handle for a platform call: made up, or one that names something live.
class Handles {
  public:
    explicit Handles(const fuzzing::WindowState& s) : m_state(s) {}
    std::uint32_t pick(Input& in) {
        const auto& windows = m_state.windows();
        const auto& contexts = m_state.contexts();
        switch (in.byte() % 5) {
        case 0: return std::uint32_t(in.i32());
        case 1: return m_state.region_mark() + in.byte() % 48; // regions of this input
        case 2: return windows[in.byte() % windows.size()];
        case 3: return contexts[in.byte() % contexts.size()];
        default: return in.byte() % 4 == 0 ? 0u : std::uint32_t(in.byte()); // small values
        }
    }

  private:
    const fuzzing::WindowState& m_state;
};

void run(Input& in, Fixture& f) {
    kestavar::Form1& form = *f.form;
    headless::Backend& backend = f.backend;
    forms::Host host(form, backend);
    Handles handles(*f.start);
    auto& bar_control = find<forms::HScrollBar>(form, "HScroll2");
    auto& world = find<forms::PictureBox>(form, "world");
    const gfx::IntRect map = world.rect_on_form();
    const gfx::IntRect bar = bar_control.rect_on_form();
    std::uint64_t now = 0;
    backend.set_time(now);

    for (int steps = 0; in.more() && steps < kMaxSteps && !host.close_requested(); ++steps) {
        switch (in.byte() % 18) {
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
        case 6: { // keys: mostly the ones a scroll bar answers
            static constexpr int kKeys[] = {forms::Key::Left,   forms::Key::Right,
                                            forms::Key::Up,     forms::Key::Down,
                                            forms::Key::PageUp, forms::Key::PageDown,
                                            forms::Key::Home,   forms::Key::End};
            forms::Event e;
            e.type = (in.byte() % 8 == 0) ? forms::Event::Type::KeyUp : forms::Event::Type::KeyDown;
            const std::uint8_t k = in.byte();
            e.key = k < 224 ? kKeys[k % 8] : k;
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
            const gfx::HRGN a = handles.pick(in), b = handles.pick(in);
            gfx::CombineRgn(a, a, b, in.byte() % 7);
            gfx::OffsetRgn(a, in.i32(), in.i32());
            gfx::PtInRegion(b, in.i32(), in.i32());
            gfx::HRGN made = gfx::CreateRoundRectRgn(in.i16(), in.i16(), in.i16(), in.i16(),
                                                     in.i16(), in.i16());
            gfx::CombineRgn(made, made, a, gfx::RGN_OR);
            forms::SetWindowRgn(handles.pick(in), made, gfx::TRUE); // takes `made` either way
            const gfx::HDC dc = handles.pick(in);
            gfx::Ellipse(dc, in.i16(), in.i16(), in.i16(), in.i16());
            gfx::TransparentBlt(handles.pick(in), in.i16(), in.i16(), in.i16(), in.i16(), dc,
                                in.i16(), in.i16(), in.i16(), in.i16(), std::uint32_t(in.i32()));
            gfx::DeleteObject(handles.pick(in));
            break;
        }
        case 13: {
            const std::int32_t window = std::int32_t(handles.pick(in));
            form.Field_Glass(window, in.i32());
            form.Draw_Phase(std::int32_t(handles.pick(in)), in.i32());
            form.Rotate_Disc(in.i32());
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
        case 16: { // a window region drawn or filled by the program's panels
            gfx::FillRgn(handles.pick(in), handles.pick(in), std::uint32_t(in.i32()));
            gfx::Rectangle(handles.pick(in), in.i16(), in.i16(), in.i16(), in.i16());
            break;
        }
        case 17: { // the context's transform set and read back
            const gfx::HDC dc = handles.pick(in);
            gfx::SetGraphicsMode(dc, 1 + in.byte() % 3);
            gfx::XFORM x{in.real(), in.real(), in.real(), in.real(), in.real(), in.real()};
            gfx::SetWorldTransform(dc, &x);
            gfx::XFORM back{};
            gfx::GetWorldTransform(dc, &back);
            break;
        }
        }
    }
    host.do_events();
    (void)form.framebuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    Input in(data, size);
    f.services.month = 1 + in.byte() % 12;
    f.services.separator = (in.byte() & 1) ? "," : ".";
    run(in, f);
    // Only windows hold regions between events; whatever else is left leaked.
    if (f.start->restore() != 0) fail("regions leak");
    return 0;
}
