// A slow machine that pauses right after a press: the release may already
// wait in the window system when the program carries on. One click is one
// step however long the pause; a button really held still repeats.

#include "app_fixture.h"
#include "platform/forms/host_testing.h"

#include <deque>
#include <sstream>
#include <string>

namespace kestavar::testing {
namespace {

using forms::Event;

// A window system on a clock of its own, where input arrives at set times.
// Like SDL's mouse state and Windows' key state, what it says of the buttons
// is what the input taken so far says: a release that has arrived but not
// been taken leaves the button held. A look (a wait of 0) takes nothing.
class SlowMachine : public headless::Backend {
  public:
    SlowMachine() : headless::Backend(965, 611) {}

    void arrive(std::uint64_t at, Event::Type type, int x, int y) {
        Event e = forms::mouse_event(type, x, y,
                                     type == Event::Type::MouseMove ? 0 : forms::vbLeftButton);
        e.time_ms = at;
        m_arrivals.push_back({at, e});
    }

    // The program is busy for `ms`: whatever arrives meanwhile waits.
    void pause(std::uint64_t ms) { advance(ms); }

    void wait(int timeout_ms) override {
        const bool forever = timeout_ms < 0;
        if (m_arrivals.empty()) {
            if (forever)
                queue_os_event(closing());
            else
                advance(std::uint64_t(timeout_ms));
            return;
        }
        const std::uint64_t next = m_arrivals.front().at;
        if (!forever && next > now_ms() + std::uint64_t(timeout_ms))
            advance(std::uint64_t(timeout_ms));
        else if (next > now_ms())
            set_time(next);
    }

    void pump_os_events(forms::Host& host) override {
        while (!m_arrivals.empty() && m_arrivals.front().at <= now_ms()) {
            const Event& e = m_arrivals.front().event;
            if (e.type == Event::Type::MouseDown) m_held = true;
            if (e.type == Event::Type::MouseUp) m_held = false;
            queue_os_event(e);
            m_arrivals.pop_front();
        }
        headless::Backend::pump_os_events(host);
    }

    bool button_held() override { return m_held; }

  private:
    struct Arrival {
        std::uint64_t at;
        Event event;
    };
    static Event closing() {
        Event e;
        e.type = Event::Type::Close;
        return e;
    }
    std::deque<Arrival> m_arrivals;
    bool m_held = false;
};

class BusyPress : public WindowTest {
  protected:
    void TearDown() override {
        forms::HostTesting::after_each_event(nullptr);
        WindowTest::TearDown();
    }

    // The window after `script`, run as the snapshot tool runs it.
    gfx::Bitmap snapshot(const std::string& script) {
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
};

TEST_F(BusyPress, APauseAfterThePressNeverTurnsAClickIntoARepeat) {
    // The scroll bar's right arrow, its thumb at the start, and the small map.
    // Pressed at 1000 ms; the program then pauses 500 ms, past the arrow's
    // first repeat at 400 ms. A release at 1100 arrives during the pause.
    const struct {
        const char* what;
        int x, y;
        std::uint64_t release;
        int steps;
        std::string script;
    } cases[] = {
        {"the arrow clicked", 124, 184, 1100, 1, "move 124 184\nclick 124 184\n"},
        {"the thumb clicked", 50, 184, 1100, 0, "move 50 184\nclick 50 184\n"},
        {"the map clicked", 272, 90, 1100, 0, "move 272 90\nclick 272 90\n"},
        // Ticks at 1500 (the repeats due at 1400, 1450, 1500), then every
        // 30 ms to 1980: the step at the press and twelve repeats, as a
        // button held for 980 ms steps.
        {"the arrow held past the pause", 124, 184, 2000, 13,
         "move 124 184\ndown 124 184\ntick 980\nup 124 184\n"},
    };
    for (const auto& c : cases) {
        const gfx::Bitmap expected = snapshot(c.script);
        services.month = 3;
        sys::set_services(&services);
        MoonWindow busy;
        const int before = WindowTesting(busy).state().phase.value();
        SlowMachine machine;
        machine.arrive(1000, Event::Type::MouseMove, c.x, c.y);
        machine.arrive(1000, Event::Type::MouseDown, c.x, c.y);
        machine.arrive(c.release, Event::Type::MouseUp, c.x, c.y);
        forms::HostTesting::after_each_event([&machine](const Event& e) {
            if (e.type == Event::Type::MouseDown) machine.pause(500);
        });
        forms::run(busy, machine);
        forms::HostTesting::after_each_event(nullptr);

        EXPECT_EQ(WindowTesting(busy).slider().Value() - before, c.steps) << c.what;
        EXPECT_TRUE(machine.screen() == expected) << c.what;
    }
}

} // namespace
} // namespace kestavar::testing
