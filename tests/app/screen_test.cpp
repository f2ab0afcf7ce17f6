// What reaches the screen is what the window composes, however the changes
// arrive: some handlers Refresh one panel at once while others only mark theirs.

#include "tests/fixed_services.h"
#include "app_fixture.h"
#include "platform/forms/form_testing.h"

#include <vector>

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
    const auto map = ui().small_map().rect_on_form();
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

// A screen that, at every frame it is given, composes the whole window afresh
// and keeps what the strip's thumbnails showed.
class ComparingScreen : public headless::Backend {
  public:
    ComparingScreen() : headless::Backend(965, 611) {}

    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        headless::Backend::present(frame, dirty);
        look();
    }
    void present_areas(const gfx::Bitmap& frame, std::span<const gfx::IntRect> areas) override {
        headless::Backend::present_areas(frame, areas);
        look();
    }

    forms::Form* window = nullptr;
    gfx::IntRect thumbnails;           // the strip's row of slots, on the window
    std::vector<bool> like_the_window; // for each frame
    std::vector<gfx::Bitmap> strips;   // the row of slots, as each frame left it

    void look_now() { look(); }

  private:
    void look() {
        if (!window) return;
        gfx::Bitmap fresh;
        window->compose(fresh);
        like_the_window.push_back(screen() == fresh);
        gfx::Bitmap strip(thumbnails.width(), thumbnails.height());
        strip.blit(screen(), thumbnails, 0, 0);
        strips.push_back(std::move(strip));
    }
};

int columns_differing(const gfx::Bitmap& a, const gfx::Bitmap& b, int from, int to) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = from; x < to; ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// While a press fills the month strip, every frame on the screen is the whole
// window as composing it afresh gives, and each shows one more slot drawn,
// from January at the left: the strip fills visibly, one slot a frame.
TEST(PressFrames, EveryFrameOfAPressIsTheWholeWindowAndFillsOneMoreSlot) {
    struct Case {
        int phase;
        int row; // on the small map, pixels from its top
        bool phase_changes_at_the_yield;
    } cases[] = {
        {29, 90, false}, {141, 30, false}, {280, 0, false}, {100, 179, false}, {100, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << c.phase << ", row " << c.row);
        sys::FixedServices services;
        services.month = 7;
        sys::set_services(&services);
        ComparingScreen screen;
        {
            MoonWindow window;
            forms::Host host(window, screen);
            host.load();
            host.present_now();
            WindowTesting ui(window);
            ui.slide_to(c.phase);
            host.present_if_changed();
            const gfx::IntRect strip = ui.strip().client_rect_on_form();
            screen.window = &window;
            screen.thumbnails = {strip.left, strip.top, strip.left + 12 * 80, strip.top + 80};
            screen.strips.clear();
            screen.like_the_window.clear();
            screen.look_now();
            if (c.phase_changes_at_the_yield)
                host.post({forms::Event::Type::KeyDown, 0, 0, 0, 0, 0, forms::Key::Right});
            const gfx::IntRect map = ui.small_map().rect_on_form();
            host.post({forms::Event::Type::MouseDown, map.left + 50, map.top + c.row, 1});
            host.do_events();
            // The frame before the press, then one a slot. A phase change at
            // the yield shows two of its own first: the latitude panel it
            // refreshes while it runs, and then the rest of what it changed.
            const std::size_t first = c.phase_changes_at_the_yield ? 3 : 1;
            ASSERT_EQ(screen.strips.size(), first + 12);
            for (std::size_t frame = first; frame < first + 12; ++frame)
                EXPECT_TRUE(screen.like_the_window[frame]) << "frame " << frame;
            const gfx::Bitmap& before = screen.strips.front();
            const gfx::Bitmap& after = screen.strips.back();
            for (int slot = 0; slot < 12; ++slot) {
                const gfx::Bitmap& frame = screen.strips[first + std::size_t(slot)];
                EXPECT_EQ(columns_differing(frame, after, 0, 80 * (slot + 1)), 0) << slot;
                EXPECT_EQ(columns_differing(frame, before, 80 * (slot + 1), 960), 0) << slot;
                EXPECT_NE(columns_differing(frame, before, 80 * slot, 80 * (slot + 1)), 0) << slot;
            }
            screen.window = nullptr;
        }
        sys::set_services(nullptr);
    }
}

} // namespace
} // namespace kestavar::testing
