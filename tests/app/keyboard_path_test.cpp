// The window by keyboard: each run of keys leaves the window exactly as the
// mouse path it stands for, but for the focus mark around the map while the
// map has the focus; and the keyboard's point never leaves the map.

#include "app_fixture.h"

#include <sstream>
#include <string>

namespace kestavar::testing {
namespace {

// The small map's client area in the window, and its focus mark's ring; the
// phase slider's ring around the slider itself (117 x 21 at 18, 174).
constexpr gfx::IntRect kMap{172, 60, 532, 240};
constexpr gfx::IntRect kRing{170, 58, 534, 242};
constexpr gfx::IntRect kSliderRing{16, 172, 137, 197};

class KeyboardPath : public WindowTest {
  protected:
    // The window after `script`, run as the snapshot tool runs it.
    gfx::Bitmap after(const std::string& script) {
        services.month = 3;
        sys::set_services(&services);
        MoonWindow fresh;
        std::istringstream in(script);
        std::ostringstream errors;
        headless::ScriptBackend input(fresh, in, errors);
        forms::run(fresh, input);
        EXPECT_TRUE(input.ok()) << errors.str();
        return fresh.framebuffer();
    }
    // Keys pressed on the started window, each handled before the next.
    void keys(int key, int times, int shift = 0) {
        for (int i = 0; i < times; ++i) {
            forms::Event e;
            e.type = forms::Event::Type::KeyDown;
            e.key = key;
            e.shift = shift;
            host->post(e);
            host->do_events();
        }
    }
};

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line + "\n";
    return lines;
}

// Every pixel the same, but for the mark's dots on the black ground of `ring`
// (none when it is empty).
::testing::AssertionResult same_but_the_mark(const gfx::Bitmap& keys, const gfx::Bitmap& mouse,
                                             const gfx::IntRect& ring) {
    const gfx::IntRect inside{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
    const bool marked = !ring.empty();
    int dots = 0;
    for (int y = 0; y < mouse.height(); ++y)
        for (int x = 0; x < mouse.width(); ++x) {
            const bool on_ring = ring.contains(x, y) && !inside.contains(x, y);
            const bool dot = marked && on_ring && (x + y) % 2 == 0 && mouse.pixel(x, y) == 0;
            const gfx::COLORREF expected = dot ? gfx::RGB(255, 255, 255) : mouse.pixel(x, y);
            if (keys.pixel(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << keys.pixel(x, y)
                       << ", the mouse's " << mouse.pixel(x, y);
            dots += dot;
        }
    // Every other pixel of the ring, where the ground is black: the
    // slider's ring lies wholly on it, the map's on most of it.
    if (marked && dots < (ring.width() + ring.height()) / 2)
        return ::testing::AssertionFailure() << "only " << dots << " dots";
    return ::testing::AssertionSuccess();
}

TEST_F(KeyboardPath, EachRunOfKeysLeavesTheWindowAsItsMousePathDoes) {
    // The keyboard's point starts at the map's middle, 0° N 0° E: the map's
    // pixel (180, 90), the window's (352, 150).
    const struct {
        const char* name;
        std::string keys, mouse;
        gfx::IntRect mark;
    } cases[] = {
        {"Tab alone marks the map", "key Tab\n", "", kRing},
        {"Tab twice is back on the scroll bar", "key Tab\nkey Tab\nkey End\n", "key End\n",
         kSliderRing},
        {"Shift+Tab goes round the other way", "key Shift+Tab\nkey Left\n", "move 351 150\n",
         kRing},
        {"arrows move the point a degree", "key Tab\nkey Right\nkey Down\n",
         "move 353 150\nmove 353 151\n", kRing},
        {"Shift takes ten", "key Tab\nkey Shift+Up\nkey Shift+Left\n",
         "move 352 140\nmove 342 140\n", kRing},
        {"Return presses there", "key Tab\n" + repeated("key Up", 20) + "key Return\n",
         [] {
             std::string path;
             for (int y = 149; y >= 130; --y)
                 path += "move 352 " + std::to_string(y) + "\n";
             return path + "click 352 130\n";
         }(),
         kRing},
        {"Space presses too, and Escape takes the mark to the slider",
         "key Tab\nkey Shift+Down\nkey Space\nkey Escape\n", "move 352 160\nclick 352 160\n",
         kSliderRing},
        {"the point starts where the mouse last was over the map",
         "move 200 100\nmove 700 500\nkey Tab\nkey Right\nkey Return\n",
         "move 200 100\nmove 700 500\nmove 201 100\nclick 201 100\n", kRing},
        {"the phase keys still work after a press",
         "key Tab\nkey Return\nkey Tab\nkey PageDown\nkey End\n",
         "click 352 150\nkey PageDown\nkey End\n", kSliderRing},
    };
    for (const auto& c : cases) {
        const gfx::Bitmap mouse = after(c.mouse);
        const gfx::Bitmap keys = after(c.keys);
        EXPECT_TRUE(same_but_the_mark(keys, mouse, c.mark)) << c.name;
    }
}

TEST_F(KeyboardPath, ThePointNeverLeavesTheMapAtAnyEdgeWithOrWithoutShift) {
    const struct {
        int key;
        const char* latitude;
        const char* longitude;
    } edges[] = {{forms::Key::Left, "Equator", "179° W"},
                 {forms::Key::Right, "Equator", "179° E"},
                 {forms::Key::Up, "89° NB", "0° E"},
                 {forms::Key::Down, "89° SB", "0° E"}};
    for (const auto& edge : edges) {
        start();
        keys(forms::Key::Tab, 1);
        // Ten degrees at a time up to the edge and on, then one at a time on.
        for (const int shift : {forms::vbShiftMask, 0}) {
            keys(edge.key, 20, shift);
            SCOPED_TRACE(::testing::Message() << edge.key << (shift ? " with Shift" : ""));
            EXPECT_EQ(ui().latitude_readout().Caption(), edge.latitude);
            EXPECT_EQ(ui().longitude_readout().Caption(), edge.longitude);
            // Still over the map by the read-outs' own test: magnified, and holding the mouse.
            EXPECT_TRUE(ui().large_map().Visible());
            EXPECT_EQ(forms::GetCapture(), ui().small_map().hWnd());
        }
        TearDown();
    }
}

} // namespace
} // namespace kestavar::testing
