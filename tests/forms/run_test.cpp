// The one event loop (forms::run) on a window system whose clock and input
// the test decides: the run's order, the held-button ticks behind the scroll
// bar's auto-repeat, the native capture following the toolkit's, and a
// screen that lost what it showed.

#include "platform/forms/forms.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using forms::Event;
using gfx::RGB;

constexpr double T = forms::kTwipsPerPixel;

// Input arrives at the times given; waiting moves the clock to the next
// input or to the end of the wait. With no input left, the window is closed.
class TimedInput : public forms::Backend {
  public:
    struct Arrival {
        std::uint64_t at;
        Event event;
    };

    void mouse(std::uint64_t at, Event::Type type, int x, int y) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = type == Event::Type::MouseMove ? 0 : forms::vbLeftButton;
        e.time_ms = at;
        m_arrivals.push_back({at, e});
    }

    void key(std::uint64_t at, int key) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = key;
        e.time_ms = at;
        m_arrivals.push_back({at, e});
    }

    void wait(int timeout_ms) override {
        waits.push_back(timeout_ms);
        if (m_arrivals.empty()) {
            if (timeout_ms < 0) {
                Event close;
                close.type = Event::Type::Close;
                m_arrivals.push_back({m_now, close});
            } else {
                m_now += std::uint64_t(timeout_ms);
            }
            return;
        }
        const std::uint64_t next = m_arrivals.front().at;
        if (timeout_ms >= 0 && next > m_now + std::uint64_t(timeout_ms))
            m_now += std::uint64_t(timeout_ms);
        else if (next > m_now)
            m_now = next;
    }

    void pump_os_events(forms::Host& host) override {
        while (!m_arrivals.empty() && m_arrivals.front().at <= m_now) {
            m_held_taken = held_after(m_held_taken, m_arrivals.front().event);
            host.post(m_arrivals.front().event);
            m_arrivals.pop_front();
        }
    }

    // As a window system knows it: from the moment a press arrives to the
    // moment its release arrives, taken by the loop or not.
    bool button_held() override {
        bool held = m_held_taken;
        for (const Arrival& a : m_arrivals)
            if (a.at <= m_now) held = held_after(held, a.event);
        return held;
    }

    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override {
        log.push_back("present " + std::to_string(dirty.width()) + "x" +
                      std::to_string(dirty.height()));
        last_frame = frame;
    }
    std::uint64_t now_ms() override { return m_now; }
    void set_capture(bool held) override { captures.push_back(held); }
    void show() override { log.push_back("show"); }
    bool take_exposed() override {
        const bool lost = exposed_once;
        exposed_once = false;
        return lost;
    }

    std::vector<int> waits;
    std::vector<bool> captures;
    std::vector<std::string> log;
    gfx::Bitmap last_frame;
    bool exposed_once = false;

  private:
    static bool held_after(bool held, const Event& e) {
        if (e.type == Event::Type::MouseDown) return true;
        if (e.type == Event::Type::MouseUp) return false;
        return held;
    }

    std::deque<Arrival> m_arrivals;
    std::uint64_t m_now = 0;
    bool m_held_taken = false; // after the input the loop has taken
};

// A 117 x 21 px scroll bar at (10, 10) on a 200 x 60 form: its right arrow
// at x 106..126.
struct BarForm {
    forms::Form form{"Form", 200, 60};
    forms::HScrollBar* bar = form.add<forms::HScrollBar>("Bar");
    BarForm() {
        bar->Move(10 * T, 10 * T, 117 * T, 21 * T);
        bar->SetMax(100);
    }
    static constexpr int kRightArrowX = 120, kY = 20;
};

TEST(Run, LoadsShowsThenPresentsTheWholeFirstFrameBeforeItWaits) {
    forms::Form form("Form", 20, 10);
    TimedInput backend;
    form.Load = [&] { backend.log.push_back("load"); };
    forms::run(form, backend);
    ASSERT_GE(backend.log.size(), 3u);
    EXPECT_EQ(backend.log[0], "load");
    EXPECT_EQ(backend.log[1], "show");
    EXPECT_EQ(backend.log[2], "present 20x10");
    EXPECT_EQ(backend.waits, std::vector<int>{forms::Backend::kForever});
}

TEST(Run, AHeldArrowRepeatsOnTheTicksTheLoopMakes) {
    // Idle, the loop waits for input alone; held, it ticks every 30 ms (at
    // 30 ms past the press, 60, ...) and the bar steps for every repeat due
    // by then: at the press, 400 ms later, then every 50 ms.
    const struct {
        const char* what;
        std::uint64_t press, release;
        int steps;
    } cases[] = {
        {"a click", 100, 150, 1},
        {"held for a second: repeats due at 500, 550, ... 1050", 100, 1100, 1 + 12},
        {"let go just before the first repeat's tick", 10, 429, 1},
        // Ticks fall due at 430 (the repeat due at 410) and 460, when the
        // button is let go: its release comes first, with no step for 460.
        {"let go as a tick falls due", 10, 460, 2},
    };
    for (const auto& c : cases) {
        BarForm w;
        TimedInput backend;
        backend.mouse(c.press, Event::Type::MouseDown, BarForm::kRightArrowX, BarForm::kY);
        backend.mouse(c.release, Event::Type::MouseUp, BarForm::kRightArrowX, BarForm::kY);
        forms::run(w.form, backend);
        EXPECT_EQ(w.bar->Value(), c.steps) << c.what;
        ASSERT_GE(backend.waits.size(), 3u) << c.what;
        EXPECT_EQ(backend.waits.front(), forms::Backend::kForever) << c.what;
        for (std::size_t i = 1; i + 1 < backend.waits.size(); ++i)
            EXPECT_LE(backend.waits[i], int(forms::Host::kTickIntervalMs)) << c.what;
        EXPECT_EQ(backend.waits.back(), forms::Backend::kForever) << c.what;
    }
}

TEST(Run, NativeCaptureFollowsThePressAndIsLetGoAtTheEnd) {
    forms::Form form("Form", 40, 40);
    auto* panel = form.add<forms::PictureBox>("Panel");
    panel->Move(0, 0, 20 * T, 20 * T);
    TimedInput backend;
    backend.mouse(10, Event::Type::MouseDown, 5, 5);
    backend.mouse(20, Event::Type::MouseMove, 30, 30);
    backend.mouse(30, Event::Type::MouseUp, 30, 30);
    forms::run(form, backend);
    // After each round: pressed, still held while outside, let go; then the end.
    EXPECT_EQ(backend.captures, (std::vector<bool>{true, true, false, false, false}));
}

// A picture that keeps the mouse while it is over it, as the window's map does,
// moved over by the keys: the capture stays the toolkit's until the real
// mouse moves. (X11 reports the real pointer the moment a window grabs it,
// wherever it lies, and that move took the picture away from the keys.)
TEST(Run, NativeCaptureWaitsForTheRealMouseWhileTheKeysPoint) {
    forms::Form form("Form", 40, 40);
    auto* picture = form.add<forms::PictureBox>("Picture");
    picture->Move(0, 0, 20 * T, 20 * T);
    forms::SetKeyboardPointer(picture->hWnd(), {0, 0, 20, 20});
    std::vector<std::string> moves;
    picture->MouseMove = [&](int, int, double x, double y) {
        moves.push_back(std::to_string(int(x / T)) + "," + std::to_string(int(y / T)));
        forms::SetCapture(picture->hWnd());
    };
    TimedInput backend;
    backend.key(10, forms::Key::Up);    // the picture has the focus: the point moves up
    backend.key(20, forms::Key::Left);
    backend.mouse(30, Event::Type::MouseMove, 5, 5);
    backend.key(40, forms::Key::Down);
    forms::run(form, backend);
    EXPECT_EQ(moves, (std::vector<std::string>{"8,7", "7,7", "3,3", "3,4"})); // in its client area, within a border
    // After each round: the keys' two moves, the mouse's, the keys' again; the
    // round that closes; the end.
    EXPECT_EQ(backend.captures, (std::vector<bool>{false, false, true, false, false, false}));
}

TEST(Run, AScreenThatLostItsPictureGetsTheWholeFrameAgain) {
    forms::Form form("Form", 30, 20);
    form.SetBackColor(RGB(1, 2, 3));
    TimedInput backend;
    backend.exposed_once = true;
    backend.mouse(10, Event::Type::MouseMove, 1, 1);
    forms::run(form, backend);
    const std::vector<std::string> presents(backend.log.begin() + 1, backend.log.end());
    EXPECT_EQ(presents, (std::vector<std::string>{"present 30x20", "present 30x20"}));
    EXPECT_EQ(backend.last_frame, gfx::Bitmap(30, 20, RGB(1, 2, 3)));
}

} // namespace
