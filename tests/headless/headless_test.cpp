// The screenless backend, PNG files and the script backend.

#include "platform/headless/headless.h"
#include "platform/forms/forms.h"
#include "tests/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using forms::Event;
using gfx::RGB;

// The seed is the same for every test of one pass, so each caller passes its own name to keep from
// sharing a file.
std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ".png"))
        .string();
}

TEST(Png, RoundTripKeepsEveryColourExactly) {
    gfx::Bitmap b(7, 5);
    // Red and green reach 222 and 204 and fit a byte unmasked; blue needs the mask: at x 6, y 4 it
    // is 312, stored as 56.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b.set_pixel(x, y, RGB(x * 37, y * 51, (x * y * 13) & 0xFF));
    // Full-strength colours show up mixed channels: with red and blue swapped, this pixel would
    // come back as 255, 255, 0.
    b.set_pixel(0, 0, RGB(0, 255, 255));
    b.set_pixel(1, 0, RGB(255, 0, 255));
    const std::string path = temp_path("kestavar-roundtrip");
    ASSERT_TRUE(headless::save_png(b, path));
    const auto back = png_file::read(path);
    // Removed before the checks, since a failing ASSERT returns from the test at once and would
    // leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, b);
    EXPECT_TRUE(back->alpha.empty());
}

TEST(Png, UnwritablePathOrEmptyBitmapFails) {
    EXPECT_FALSE(headless::save_png(gfx::Bitmap(2, 2), "/nonexistent-dir/x/y.png"));
    EXPECT_FALSE(headless::save_png(gfx::Bitmap(), temp_path("kestavar-empty")));
}

// A window with a scroll bar and a panel that records its mouse events, run
// by the event loop with a script for its input.
class Script : public ::testing::Test {
  protected:
    // form, script and errors stand before backend because members are built in declaration order
    // and backend's constructor takes all three. The form is 100 x 60 pixels, while Move and the
    // size setters take twips, 15 to a pixel.
    forms::Form form{"Form", 100, 60};
    std::istringstream script;
    std::ostringstream errors;
    headless::ScriptBackend backend{form, script, errors};
    forms::HScrollBar* bar = nullptr;
    forms::PictureBox* panel = nullptr;
    std::vector<std::string> log;

    Script() {
        form.SetBackColor(RGB(255, 255, 255));
        bar = form.add<forms::HScrollBar>("Bar");
        bar->Move(0, 0);
        bar->SetWidth(100 * 15);
        bar->SetHeight(20 * 15);
        bar->SetMax(100);
        panel = form.add<forms::PictureBox>("Panel");
        panel->SetBorderStyle(0);
        panel->Move(0, 30 * 15);
        panel->SetWidth(100 * 15);
        panel->SetHeight(30 * 15);
        // Positions are logged in twips from the panel's corner, cut to whole numbers: form pixel
        // 10, 40 reads 150, 150, as (40 - 30) * 15 is 150.
        auto record = [this](const char* what) {
            return [this, what](int button, int, double x, double y) {
                log.push_back(std::string(what) + " " + std::to_string(button) + " " +
                              std::to_string(int(x)) + " " + std::to_string(int(y)));
            };
        };
        panel->MouseDown = record("down");
        panel->MouseUp = record("up");
        panel->MouseMove = record("move");
    }

    // Meant for one call per test: str() replaces the text but does not clear an end-of-file state
    // left by an earlier run, and errors keeps adding up.
    bool run(const std::string& text) {
        script.str(text);
        forms::run(form, backend);
        return backend.ok();
    }
};

TEST_F(Script, LinesBecomeEventsHandledOneLineAtATime) {
    EXPECT_TRUE(run("# a comment\n"
                    "\n"
                    "move 10 40\n"
                    "click 20 45 right\n"
                    "key End\n"
                    "key Left\n"
                    "wheel 50 10 3\n"));
    EXPECT_EQ(log, (std::vector<std::string>{"move 0 150 150", "down 2 300 225", "up 2 300 225"}));
    // End goes to 100, Left takes off 1 and the wheel's 3 takes off 3.
    EXPECT_EQ(bar->Value(), 96);
    EXPECT_EQ(backend.screen(), form.framebuffer());
}

TEST_F(Script, TickMovesTheClockForAutoRepeat) {
    EXPECT_TRUE(run("down 95 10\n"
                    "tick 400\n"
                    "tick 100\n"
                    "up 95 10\n"
                    "tick 1000\n"));
    // The press steps once, the 400 ms tick once and the next 100 ms twice; the tick after the
    // release adds no step but still moves the clock.
    EXPECT_EQ(bar->Value(), 1 + 1 + 2);
    EXPECT_EQ(backend.now_ms(), 1500u);
}

TEST_F(Script, BadLinesAreReportedWithTheirNumbersAndSkipped) {
    // In turn: a missing y, an unknown key, an unknown command, an unknown button, a negative time
    // and no text to type.
    EXPECT_FALSE(run("move 1\n"
                     "key Insert\n"
                     "jump 3 4\n"
                     "down 10 40 thumb\n"
                     "tick -5\n"
                     "type\n"
                     "key End\n"));
    for (const char* line : {"line 1:", "line 2:", "line 3:", "line 4:", "line 5:", "line 6:"})
        EXPECT_NE(errors.str().find(line), std::string::npos) << line;
    EXPECT_EQ(bar->Value(), 100); // the good line still ran
}

TEST_F(Script, TypeTypesEachCharacterOfItsTextAndShiftF10AndTheMenuKeyAskForTheMenu) {
    forms::Menu menu;
    std::vector<std::string> asked;
    form.ContextMenu = [&](forms::HWND, int, int, bool by_keys) {
        asked.push_back(by_keys ? "keys" : "mouse");
        menu.open(form, {forms::MenuItem{forms::MenuItem::Kind::Command, "Alpha", false, {}, {}},
                         forms::MenuItem{forms::MenuItem::Kind::Command, "Ära", false, {}, {}}},
                  0, 0, by_keys);
    };
    std::vector<int> highlights;
    // Changes that leave the menu closed are not recorded, so levels().at(0) is read only while a
    // level is open.
    menu.Changed = [&] {
        if (menu.is_open()) highlights.push_back(menu.levels().at(0).highlighted);
    };
    // A menu opened by keys starts with item 0 highlighted, one opened by the mouse with none,
    // recorded as -1.
    EXPECT_TRUE(run("key Shift+F10\n"
                    "type äz\n"
                    "key Escape\nkey Application\nkey Escape\nkey Menu\nkey Escape\n"
                    "click 50 10 right\n"));
    // "Ära", by its first letter in either case; z begins no item.
    EXPECT_EQ(highlights, (std::vector<int>{0, 1, 0, 0, -1}));
    EXPECT_EQ(asked, (std::vector<std::string>{"keys", "keys", "keys", "mouse"}));
}

TEST_F(Script, CloseEndsTheScript) {
    // Neither line after close takes effect: End would set the bar to 100, and jump would be
    // reported as an error.
    EXPECT_TRUE(run("close\nkey End\njump\n"));
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(Script, SaveWritesTheWindowAsShown) {
    const std::string path = temp_path("kestavar-script-save");
    EXPECT_TRUE(run("key End\nsave " + path + "\n"));
    const auto saved = png_file::read(path);
    std::remove(path.c_str());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->pixels, form.framebuffer());
    EXPECT_EQ(saved->pixels, backend.screen());
}

TEST(Backend, PumpPostsTheSystemsEventsAndPresentKeepsTheFrame) {
    forms::Form form("Form", 20, 10);
    form.SetBackColor(RGB(1, 2, 3));
    headless::Backend backend(20, 10);
    forms::Host host(form, backend);
    int moves = 0;
    form.MouseMove = [&](int, int, double, double) { ++moves; };
    Event e;
    e.x = 3;
    e.y = 3;
    // The event waits in the backend's queue until do_events pumps it through to the form's
    // handler.
    backend.queue_os_event(e);
    host.do_events();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(backend.present_count(), 1);
    EXPECT_EQ(backend.screen(), gfx::Bitmap(20, 10, RGB(1, 2, 3)));
}

} // namespace
