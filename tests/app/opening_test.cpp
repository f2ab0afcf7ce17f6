// A window opened from a teacher's link or shortcut is the window the same
// actions give: the phase set on the slider, a press on the latitude's row,
// the mouse moved to the point; but nothing holds the mouse and no focus
// mark shows, and the keys' point starts at the point.

#include "app_fixture.h"

#include <sstream>
#include <string>

namespace kestavar::testing {
namespace {

class OpeningTest : public WindowTest {
  protected:
    // The window after `script`, opened with `opening`, run as the snapshot tool runs it.
    gfx::Bitmap after(const std::string& script, const Opening& opening = {},
                      forms::HWND* capture = nullptr) {
        services.month = 3;
        sys::set_services(&services);
        MoonWindow fresh;
        fresh.open_with(opening);
        std::istringstream in(script);
        std::ostringstream errors;
        headless::ScriptBackend input(fresh, in, errors);
        if (capture) {
            // What holds the mouse once the window has loaded, before any input.
            fresh.Load = [&fresh, capture, load = fresh.Load] {
                load();
                *capture = forms::GetCapture();
            };
        }
        forms::run(fresh, input);
        EXPECT_TRUE(input.ok()) << errors.str();
        return fresh.framebuffer();
    }
};

// The snapshot tool's script of the actions an opening stands for.
std::string actions(const Opening& o) {
    std::string script;
    if (o.phase) {
        script += "key Home\n";
        for (int i = 0; i < *o.phase; ++i)
            script += "key Right\n";
    }
    if (o.months) script += "click 352 " + std::to_string(60 + 90 - *o.months) + "\n";
    if (o.point)
        script += "move " + std::to_string(172 + 180 + o.point->longitude) + " " +
                  std::to_string(60 + 90 - o.point->latitude) + "\n";
    return script;
}

const Opening kOpenings[] = {
    {100, MapPlace{40, -20}, 40, {}},
    {0, MapPlace{-89, -179}, -89, {}},
    {280, MapPlace{89, 179}, 89, {}},
    {140, MapPlace{0, 0}, 0, {}},
    {141, {}, 60, {}},
    {250, {}, {}, {}},
    {{}, MapPlace{-33, 151}, {}, {}},
    {{}, {}, -45, {}},
    {{}, MapPlace{51, 0}, -60, {}},
};

TEST_F(OpeningTest, AnOpeningShowsWhatItsActionsShow) {
    for (const Opening& o : kOpenings) {
        const std::string query = link_query(o);
        SCOPED_TRACE(query);
        forms::HWND capture = 1;
        const gfx::Bitmap opened = after("", o, &capture);
        EXPECT_TRUE(opened == after(actions(o))) << "the actions: " << actions(o);
        EXPECT_EQ(capture, 0u) << "nothing holds the mouse";
        // The keys go on from the point: Tab to the map, a degree east and a press.
        const std::string keys = "key Tab\nkey Right\nkey Return\n";
        EXPECT_TRUE(after(keys, o) == after(actions(o) + keys));
    }
}

TEST_F(OpeningTest, AnEmptyOpeningIsTheWindowAsItStarts) {
    EXPECT_TRUE(after("", Opening{}) == after(""));
    // What a bad command line gives.
    const char* argv[] = {"kestavar", "--phase=nan", "--point=40,-20"};
    const Options bad = parse_command_line(3, argv);
    EXPECT_FALSE(bad.problem.empty());
    EXPECT_TRUE(after("", bad.opening) == after(""));
}

TEST_F(OpeningTest, TheWindowAsALinkCarriesItOpensTheSameWindowAgain) {
    for (const Opening& o : kOpenings) {
        services.month = 3;
        sys::set_services(&services);
        MoonWindow first;
        first.open_with(o);
        std::istringstream none;
        std::ostringstream errors;
        headless::ScriptBackend input(first, none, errors);
        forms::run(first, input);
        const Opening now = first.now_as_opening();
        // The phase always, the rest once shown.
        EXPECT_EQ(now.phase, o.phase ? o.phase : std::optional<int>(29)) << link_query(o);
        EXPECT_EQ(now.point, o.point) << link_query(o);
        EXPECT_EQ(now.months, o.months) << link_query(o);
        EXPECT_TRUE(after("", now) == first.framebuffer()) << link_query(now);
    }
}

TEST_F(OpeningTest, ALinkTakesThePointTheReadOutsShowAfterAnExit) {
    start();
    // Off the map to the west at a jump: the read-outs show 45° N 179° W.
    move_on_map(100, 45);
    move_on_map(-200, 45);
    press_on_map(7, 90);
    set_phase(200);
    const Opening now = window->now_as_opening();
    EXPECT_EQ(link_query(now), "phase=200&point=45,-179&months=0");
}

} // namespace
} // namespace kestavar::testing
