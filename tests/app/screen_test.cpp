// What reaches the screen is what the window composes, however the changes
// arrive: some handlers Refresh one panel at once while others only mark theirs.

#include "app_fixture.h"
#include "platform/forms/form_testing.h"

namespace kestavar::testing {
namespace {

int pixels_differing(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST_F(WindowTest, ScreenShowsTheWholeWindowAfterEveryKindOfInput) {
    start();
    const auto map = ui().small_map->rect_on_form();
    using T = forms::Event::Type;
    const std::vector<std::vector<forms::Event>> steps = {
        {{T::MouseMove, 50, 184}, {T::MouseDown, 50, 184, 1}, {T::MouseMove, 70, 184, 1}},
        {{T::MouseMove, 110, 184, 1}, {T::MouseUp, 110, 184, 1}},
        {{T::KeyDown, 0, 0, 0, 0, 0, forms::Key::Right}},
        {{T::MouseDown, 124, 184, 1}, {T::MouseUp, 124, 184, 1}},
        {{T::MouseMove, map.left + 50, map.top + 50}},
        {{T::MouseDown, map.left + 50, map.top + 50, 1}, {T::MouseUp, map.left + 50, map.top + 50, 1}},
        {{T::MouseMove, map.left - 30, map.top + 50}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const forms::Event& e : steps[i]) host->post(e);
        host->do_events();
        gfx::Bitmap whole(965, 611);
        window->compose(whole);
        EXPECT_EQ(pixels_differing(backend.screen(), whole), 0) << "after step " << i;
    }
}

// The window's framebuffer starts with whatever its memory held: its first
// frame must write every pixel of it before any reaches the screen.
TEST_F(WindowTest, FirstFrameIsTheSameWhateverTheFramebufferHeldBefore) {
    services.month = 3;
    sys::set_services(&services);
    gfx::Bitmap first;
    for (const gfx::COLORREF before : {0x00000000u, 0xFFFFFFFFu, 0x5A00A5C3u}) {
        host.reset();
        window = std::make_unique<MoonWindow>();
        forms::FormTesting::fill_framebuffer(*window, before);
        headless::Backend screen{965, 611};
        host = std::make_unique<forms::Host>(*window, screen);
        host->load();
        host->present_now();
        gfx::Bitmap whole(965, 611);
        window->compose(whole);
        EXPECT_EQ(pixels_differing(window->composed_framebuffer(), whole), 0) << std::hex << before;
        EXPECT_EQ(pixels_differing(screen.screen(), whole), 0) << std::hex << before;
        if (first.empty()) first = whole;
        EXPECT_EQ(pixels_differing(whole, first), 0) << std::hex << before;
        host.reset();
    }
}

} // namespace
} // namespace kestavar::testing
