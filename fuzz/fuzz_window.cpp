// Feeds the window arbitrary sequences of input: scroll values in and beyond
// the range, thumb drags, keys, the wheel, mouse moves anywhere (also far
// outside while captured), presses, events arriving during the press's yield,
// a close during the yield, and platform calls with stale or made-up handles.

#include "app/moon_window.h"
#include "map/binoculars.h"
#include "platform/system/services.h"
#include "platform/headless/headless.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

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

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    sys::FixedServices services;
    services.month = 1 + in.byte() % 12;
    if (in.byte() & 1) services.separator = ",";
    sys::set_services(&services);

    const int regions_before = gfx::live_region_count();
    {
        kestavar::MoonWindow form;
        headless::Backend backend{965, 611};
        forms::Host host(form, backend);
        form.Load();
        const gfx::IntRect map = form.small_map->rect_on_form();
        const gfx::IntRect bar = form.phase_slider->rect_on_form();
        std::uint64_t now = 0;

        for (int steps = 0; in.more() && steps < 64 && !host.close_requested(); ++steps) {
            switch (in.byte() % 14) {
            case 0: form.phase_slider->SetValue(in.i16()); break;
            case 1: form.phase_slider->SetValue(in.byte() % 281); break;
            case 2: host.post(mouse(forms::Event::Type::MouseMove, in.i16(), in.i16())); break;
            case 3: {
                int x = map.left + in.byte() % (map.width() + 40) - 20;
                int y = map.top + in.byte() % (map.height() + 40) - 20;
                host.post(mouse(forms::Event::Type::MouseMove, x, y));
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
                    host.post(mouse(forms::Event::Type::MouseMove, x + in.i16() % 400, y + in.byte(),
                                    forms::vbLeftButton));
                host.post(mouse(forms::Event::Type::MouseUp, x, y, forms::vbLeftButton));
                break;
            }
            case 6: {
                forms::Event e;
                e.type = forms::Event::Type::KeyDown;
                e.key = in.byte();
                host.post(e);
                break;
            }
            case 7: {
                forms::Event e = mouse(forms::Event::Type::Wheel, bar.left + 5, bar.top + 5);
                e.wheel = std::int8_t(in.byte());
                host.post(e);
                break;
            }
            case 8: {
                forms::Event e;
                e.type = forms::Event::Type::Tick;
                now += in.byte() * 10;
                e.time_ms = now;
                backend.set_time(now);
                host.post(e);
                break;
            }
            case 9: host.do_events(); break;
            case 10: // a press whose yield meets whatever is queued, even a close
                if (in.byte() % 4 == 0) host.post(mouse(forms::Event::Type::Close, 0, 0));
                {
                    const float x = in.real(), y = in.real();
                    form.small_map->MouseDown(1, 0, x, y);
                }
                break;
            case 11: {
                const float x = in.real(), y = in.real();
                form.small_map->MouseMove(0, 0, x, y);
                break;
            }
            case 12: { // the platform with made-up or stale handles
                gfx::HRGN a = gfx::HRGN(in.i32()), b = gfx::HRGN(in.i32());
                gfx::CombineRgn(a, a, b, in.byte() % 7);
                gfx::OffsetRgn(a, in.i32(), in.i32());
                gfx::PtInRegion(b, in.i32(), in.i32());
                gfx::HRGN made = gfx::CreateRoundRectRgn(in.i16(), in.i16(), in.i16(), in.i16(),
                                                         in.i16(), in.i16());
                gfx::CombineRgn(made, made, a, gfx::RGN_OR);
                forms::SetWindowRgn(forms::HWND(in.i32()), made, gfx::TRUE); // takes `made` either way
                gfx::HDC dc = gfx::HDC(in.i32());
                gfx::Ellipse(dc, in.i16(), in.i16(), in.i16(), in.i16());
                gfx::TransparentBlt(form.latitude_panel->hDC(), in.i16(), in.i16(), in.i16(), in.i16(), dc,
                                    in.i16(), in.i16(), in.i16(), in.i16(), 0);
                gfx::DeleteObject(gfx::HGDIOBJ(in.i32()));
                break;
            }
            case 13:
                kestavar::cut_binocular_lenses(form.binoculars->hWnd(), gfx::HDC(in.i32()));
                form.show_phase(in.i32());
                form.draw_latitude_panel();
                break;
            }
        }
        host.do_events();
        (void)form.framebuffer();
        // Only windows hold regions between events: the shadow disc, the binocular panel,
        // and any window a made-up handle happened to name.
        if (gfx::live_region_count() - regions_before > 16) fail("regions leak");
    }
    sys::set_services(nullptr);
    if (gfx::live_region_count() != regions_before) fail("regions outlive their windows");
    return 0;
}
