// Mouse routing (regions, capture, units), window handles and regions, and the
// yield to pending events.

#include "form_fixture.h"
#include "tests/gfx/handle_calls.h"

#include <memory>
#include <string>
#include <vector>

namespace forms_test {
namespace {

// Drives a form with queued mouse events and checks which control hears them, in which units, and
// what reaches the screen. Tests build panels, queue presses, moves and releases, and then run
// host.do_events(), which calls the handlers; these append to a log that the test compares in
// order. Other tests work directly on window handles, to check who holds the capture and who owns
// a region. The later ones call DoEvents from inside a handler, so that waiting events run nested
// in it, and count presents to see when drawing becomes visible.
struct Call {
    std::string what;
    // For a move this is the button held down, 0 if there is none.
    int button;
    double x, y;
};

class Input : public FormTest {
  protected:
    // Filled in the order the handlers run, so a press and its release take two neighbouring
    // entries.
    std::vector<Call> calls;

    // Replaces the control's three mouse handlers. The name is captured by value because the
    // handlers run long after the caller's temporary string is gone.
    void record(Container& c, const std::string& name) {
        c.MouseDown = [this, name](int b, int, double x, double y) {
            calls.push_back({name + " down", b, x, y});
        };
        c.MouseMove = [this, name](int b, int, double x, double y) {
            calls.push_back({name + " move", b, x, y});
        };
        c.MouseUp = [this, name](int b, int, double x, double y) {
            calls.push_back({name + " up", b, x, y});
        };
    }
};

TEST_F(Input, PressThroughARegionsHoleReachesTheControlBehind) {
    PictureBox* front = panel(form, 10, 10, 60, 60, kRed);
    PictureBox* back = panel(form, 10, 10, 60, 60, kBlue);
    record(*front, "front");
    record(*back, "back");
    // Region coordinates count from the control's corner at (10,10): the press at (40,40) is
    // (30,30) here, the middle of the hole, and (12,12) is (2,2), well outside it.
    gfx::HRGN whole = gfx::CreateRectRgn(0, 0, 60, 60);
    gfx::HRGN hole = gfx::CreateEllipticRgn(20, 20, 40, 40);
    gfx::CombineRgn(whole, whole, hole, gfx::RGN_DIFF);
    // Only the hole is deleted here, as its shape is already taken out of the other region.
    // SetWindowRgn hands that other one to the window, so the test must not delete it.
    gfx::DeleteObject(hole);
    SetWindowRgn(front->hWnd(), whole, gfx::TRUE);

    EXPECT_EQ(form.hit_test(40, 40), back);
    // Both panels fill the same box, and the one added first lies in front.
    EXPECT_EQ(form.hit_test(12, 12), front);
    press(40, 40);
    release(40, 40);
    press(12, 12);
    release(12, 12);
    host.do_events();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].what, "back down");
    EXPECT_EQ(calls[2].what, "front down");
    // Painting follows the region as well: the back panel shows through the hole.
    EXPECT_EQ(at(40, 40), kBlue);
}

TEST_F(Input, MouseCoordinatesAreInTheControlsOwnUnitsFromItsClientCorner) {
    auto* twips = form.add<PictureBox>("Bordered"); // 2-px border, twips scale
    twips->Move(10 * T, 10 * T);
    twips->SetWidth(50 * T);
    twips->SetHeight(50 * T);
    PictureBox* pixels = panel(form, 100, 10, 50, 50, kBlack);
    pixels->SetScaleMode(ScaleMode::Pixels);
    PictureBox* user = panel(form, 100, 70, 40, 40, kBlack);
    user->SetScaleWidth(20); // half a unit per pixel across; heights stay in twips
    record(*twips, "twips");
    record(*pixels, "pixels");
    record(*user, "user");
    // Client corner (12,12), inside the border: the press is 1 pixel across and 2 down, so 15 and
    // 30 twips at 15 a pixel.
    press(13, 14);
    release(13, 14);
    press(105, 17);
    release(105, 17);
    // 10 pixels across at half a unit each give 5; 2 pixels down at 15 twips give 30.
    press(110, 72);
    release(110, 72);
    host.do_events();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].x, 15);
    EXPECT_EQ(calls[0].y, 30);
    EXPECT_EQ(calls[2].x, 5);
    EXPECT_EQ(calls[2].y, 7);
    EXPECT_EQ(calls[4].x, 5);
    EXPECT_EQ(calls[4].y, 30);
    EXPECT_EQ(calls[0].button, vbLeftButton);
}

TEST_F(Input, CaptureDeliversEveryMoveWithCoordinatesOutsideTheControl) {
    PictureBox* world = panel(form, 20, 20, 36, 18, kGreen);
    PictureBox* other = panel(form, 100, 20, 50, 50, kBlue);
    record(*world, "world");
    record(*other, "other");
    // Takes the place of the recorded move handler: it captures the mouse while the point is
    // inside the panel and lets it go at the first move outside, as a hover effect would.
    world->MouseMove = [&](int, int, double x, double y) {
        calls.push_back({"world move", 0, x, y});
        const bool inside = x > 0 && x < world->Width() && y > 0 && y < world->Height();
        inside ? (void)SetCapture(world->hWnd()) : (void)ReleaseCapture();
    };
    move(30, 30);   // inside: captures
    move(5, 2);     // left of and above it
    move(199, 119); // beyond it, over nothing of its own
    host.do_events();
    ASSERT_EQ(calls.size(), 2u); // the move to (199,119) found no capture any more
    // The move to (5,2) still comes to the panel at (20,20), as -15 and -18 pixels in twips.
    // Negative coordinates are how the handler learns that the mouse has left.
    EXPECT_EQ(calls[1].x, (5 - 20) * T);
    EXPECT_EQ(calls[1].y, (2 - 20) * T);
    EXPECT_EQ(GetCapture(), 0u);

    calls.clear();
    SetCapture(world->hWnd());
    move(300, 500); // outside the window altogether
    host.do_events();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "world move");
    EXPECT_EQ(calls[0].x, (300 - 20) * T);
    EXPECT_EQ(calls[0].y, (500 - 20) * T);
    // The move before this one was outside, so the handler released the capture, and this move
    // goes to the panel under the mouse.
    move(120, 30);
    host.do_events();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "other move");
}

// No handler calls SetCapture here: the press itself takes the mouse. The move and release at
// (150,100) therefore reach the panel, though it ends at 40, while the second move there comes
// after the release and is not delivered to it.
TEST_F(Input, APressKeepsTheMouseUntilTheLastButtonIsReleased) {
    PictureBox* p = panel(form, 20, 20, 20, 20, kGreen);
    record(*p, "p");
    press(25, 25);
    move(150, 100);
    release(150, 100);
    move(150, 100);
    host.do_events();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].what, "p move");
    EXPECT_EQ(calls[1].button, vbLeftButton);
    EXPECT_EQ(calls[2].what, "p up");
    EXPECT_EQ(GetCapture(), 0u);
}

// Hiding a window or destroying it gives up its capture, so that later mouse events are not sent
// to a window that cannot take them.
TEST_F(Input, HiddenOrDestroyedHolderLosesTheCapture) {
    PictureBox* p = panel(form, 20, 20, 20, 20, kGreen);
    SetCapture(p->hWnd());
    EXPECT_EQ(GetCapture(), p->hWnd());
    p->SetVisible(false);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(SetCapture(p->hWnd()), 0u); // a hidden window cannot take it
    EXPECT_EQ(GetCapture(), 0u);

    HWND gone = 0;
    {
        // The inner scope destroys this form while it holds the capture.
        Form other("Other", 10, 10);
        gone = other.hWnd();
        SetCapture(gone);
        EXPECT_EQ(GetCapture(), gone);
    }
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Input, HandlesThatNameNothingFailHarmlessly) {
    HWND stale = 0;
    {
        Form other("Other", 10, 10);
        stale = other.add<Frame>("F")->hWnd();
        // Shows that the handle was good while its form lived, so the null found below comes from
        // the form's destruction.
        EXPECT_NE(control_of(stale), nullptr);
    }
    // Counted before the loop, so a region that a failed SetWindowRgn kept would show up as one
    // too many.
    const int live = gfx::live_region_count();
    for (HWND h : {stale, HWND(0), HWND(0xDEADBEEF)}) {
        EXPECT_EQ(control_of(h), nullptr);
        EXPECT_EQ(window_region_of(h), 0u);
        EXPECT_EQ(SetCapture(h), 0u);
        EXPECT_EQ(GetCapture(), 0u);
        // The region was handed over: with no window to take it, it is released.
        EXPECT_EQ(SetWindowRgn(h, gfx::CreateRectRgn(0, 0, 5, 5), gfx::TRUE), gfx::FALSE);
        EXPECT_EQ(gfx::live_region_count(), live);
    }
}

// A window holds at most one region and owns it: replacing it, clearing it with 0 or destroying
// the window frees it. The test follows this through the number of live regions, compared with the
// count at the start.
TEST_F(Input, WindowOwnsItsRegionAndFreesTheOneItReplaces) {
    const int live = gfx::live_region_count();
    {
        PictureBox* p = panel(form, 0, 0, 40, 40, kRed);
        gfx::HRGN first = gfx::CreateRectRgn(0, 0, 10, 10);
        EXPECT_EQ(SetWindowRgn(p->hWnd(), first, gfx::TRUE), gfx::TRUE);
        EXPECT_EQ(window_region_of(p->hWnd()), first);
        EXPECT_EQ(gfx::live_region_count(), live + 1);

        gfx::HRGN second = gfx::CreateEllipticRgn(0, 0, 40, 40);
        SetWindowRgn(p->hWnd(), second, gfx::TRUE);
        EXPECT_EQ(gfx::region_of(first), nullptr); // released by the window
        EXPECT_EQ(gfx::live_region_count(), live + 1);

        // Freeing the old region before storing the new one would destroy the very region being
        // set, so the same handle must be recognised.
        SetWindowRgn(p->hWnd(), second, gfx::TRUE); // the same handle again: kept
        EXPECT_NE(gfx::region_of(second), nullptr);

        SetWindowRgn(p->hWnd(), 0, gfx::TRUE);
        EXPECT_EQ(gfx::live_region_count(), live);
        EXPECT_EQ(window_region_of(p->hWnd()), 0u);
        // The corner (39,39) lies outside the ellipse set before, so red there shows that the
        // clipping is gone.
        EXPECT_EQ(at(39, 39), kRed); // no region: the whole box again

        SetWindowRgn(p->hWnd(), gfx::CreateRectRgn(0, 0, 1, 1), gfx::TRUE);
        // The panel belongs to the form and outlives this block, so its last region is still
        // counted below: one for it and one for the other form make live + 2.
        EXPECT_EQ(gfx::live_region_count(), live + 1);
    }
    auto other = std::make_unique<Form>("Other", 10, 10);
    SetWindowRgn(other->hWnd(), gfx::CreateRectRgn(0, 0, 1, 1), gfx::TRUE);
    EXPECT_EQ(gfx::live_region_count(), live + 2);
    other.reset(); // a destroyed window releases its region
    EXPECT_EQ(gfx::live_region_count(), live + 1);
}

TEST_F(Input, EventsWaitingAtTheYieldAreHandledInsideIt) {
    PictureBox* p = panel(form, 20, 20, 40, 40, kGreen);
    std::vector<std::string> log;
    p->MouseDown = [&](int, int, double, double) {
        log.push_back("down begins");
        // Runs the events still queued before the handler goes on, which puts both moves between
        // the two log entries.
        DoEvents();
        log.push_back("down ends");
    };
    p->MouseMove = [&](int, int, double, double) { log.push_back("move"); };
    press(30, 30);
    move(31, 31);
    Event from_system;
    from_system.type = Event::Type::MouseMove;
    from_system.x = 32;
    from_system.y = 32;
    backend.queue_os_event(from_system); // waiting in the system: the yield pulls it in too
    host.do_events();
    EXPECT_EQ(log, (std::vector<std::string>{"down begins", "move", "move", "down ends"}));
}

// The first handler is still at its DoEvents when the second press arrives, so the second runs
// from start to end inside it. Handlers must therefore expect to be entered again before they
// return.
TEST_F(Input, ASecondPressAtTheYieldRunsCompletelyNested) {
    PictureBox* p = panel(form, 20, 20, 40, 40, kGreen);
    std::vector<std::string> log;
    int depth = 0;
    p->MouseDown = [&](int, int, double, double y) {
        // The y is in twips from the panel's top at 20: the presses at 30 and 35 become 10 and 15.
        const std::string name = "press at " + std::to_string(int(y / T));
        log.push_back(name + " begins at depth " + std::to_string(depth));
        // Raised only around the yield, so a handler that starts inside it logs the number of
        // handlers waiting beneath it.
        ++depth;
        DoEvents();
        --depth;
        log.push_back(name + " ends");
    };
    press(30, 30);
    release(30, 30);
    press(30, 35);
    release(30, 35);
    host.do_events();
    EXPECT_EQ(log, (std::vector<std::string>{"press at 10 begins at depth 0",
                                             "press at 15 begins at depth 1", "press at 15 ends",
                                             "press at 10 ends"}));
}

// The press, the close and the move are queued in that order. The yield inside the press meets the
// close and drops the move behind it, yet it returns normally, so the handler can finish.
TEST_F(Input, CloseDuringTheYieldDropsTheRestAndEndsTheLoop) {
    PictureBox* p = panel(form, 20, 20, 40, 40, kGreen);
    int moves = 0;
    bool returned = false;
    p->MouseDown = [&](int, int, double, double) {
        DoEvents();
        returned = true;
    };
    p->MouseMove = [&](int, int, double, double) { ++moves; };
    press(30, 30);
    Event close;
    close.type = Event::Type::Close;
    host.post(close);
    move(31, 31);
    const int presents = backend.present_count();
    host.do_events();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(host.close_requested());
    EXPECT_EQ(moves, 0);
    // The move was thrown away, not left waiting for a later do_events.
    EXPECT_EQ(host.pending(), 0u);
    move(31, 31);
    host.do_events(); // nothing runs after a close
    EXPECT_EQ(moves, 0);
    // Counted before the press was handled: neither do_events presented a frame once the close had
    // come.
    EXPECT_EQ(backend.present_count(), presents);
}

TEST_F(Input, RefreshPresentsThePanelAtOnce) {
    PictureBox* p = panel(form, 20, 20, 40, 30, kGreen);
    // Shows everything drawn so far, so the present counted below comes from the Refresh alone.
    host.present_now();
    const int presents = backend.present_count();
    gfx::Rectangle(p->hDC(), 0, 0, 40, 30); // raw drawing: not on screen yet
    p->SetFillStyle(FillStyle::Solid);
    p->SetFillColor(kRed);
    p->SetForeColor(kRed);
    gfx::Rectangle(p->hDC(), 0, 0, 40, 30);
    // The red is in the panel's own drawing, but the screen keeps the last presented frame.
    EXPECT_EQ(backend.screen().pixel(30, 30), kGreen);
    p->Refresh();
    EXPECT_EQ(backend.present_count(), presents + 1);
    // Only the panel's box is presented, in window pixels, not the whole window.
    EXPECT_EQ(backend.last_dirty().left, 20);
    EXPECT_EQ(backend.last_dirty().top, 20);
    EXPECT_EQ(backend.last_dirty().width(), 40);
    EXPECT_EQ(backend.last_dirty().height(), 30);
    EXPECT_EQ(backend.screen().pixel(30, 30), kRed);

    PictureBox* off = panel(form, 500, 20, 40, 30, kBlue); // beyond the right edge
    host.present_now();
    const int before = backend.present_count();
    off->Refresh();
    // No part of this panel is in the window, so its Refresh has nothing to present.
    EXPECT_EQ(backend.present_count(), before);
}

// While the form loads its window is not on screen: a Refresh then presents
// nothing, and the first frame shows what was drawn, as the Refresh would
// have; after the Load a Refresh presents again.
TEST_F(Input, RefreshWhileLoadingWaitsForTheFirstFrame) {
    PictureBox* p = panel(form, 20, 20, 40, 30, kGreen);
    form.Load = [&] {
        p->SetFillStyle(FillStyle::Solid);
        p->SetFillColor(kRed);
        p->SetForeColor(kRed);
        gfx::Rectangle(p->hDC(), 0, 0, 20, 30);
        p->Refresh();
    };
    host.load();
    // Load ran the handler, Refresh included, without a present.
    EXPECT_EQ(backend.present_count(), 0);
    host.present_now();
    EXPECT_EQ(backend.present_count(), 1);
    EXPECT_EQ(backend.screen().pixel(25, 30), kRed);
    // Only the left 20 of the panel's 40 pixels were filled, up to x = 40 in the window, so 45 is
    // still green.
    EXPECT_EQ(backend.screen().pixel(45, 30), kGreen);
    host.present_if_changed(); // the drawing was shown with the first frame
    // The first frame must also clear the mark of a pending change, or the same drawing would be
    // presented twice.
    EXPECT_EQ(backend.present_count(), 1);

    gfx::Rectangle(p->hDC(), 20, 0, 40, 30);
    p->Refresh();
    EXPECT_EQ(backend.present_count(), 2);
    EXPECT_EQ(backend.screen().pixel(45, 30), kRed);
}

TEST_F(Input, YieldPresentsWhatChanged) {
    Frame* f = frame(form, 10, 10, 10, 10, kRed);
    // Brings the screen up to date first, so that the next yield has no change left to show.
    host.do_events();
    const int presents = backend.present_count();
    host.do_events(); // nothing changed: nothing to present
    EXPECT_EQ(backend.present_count(), presents);
    f->SetBackColor(kBlue);
    host.do_events();
    EXPECT_EQ(backend.present_count(), presents + 1);
    EXPECT_EQ(backend.screen().pixel(15, 15), kBlue);
}

// A plain test without the fixture, which has a host of its own: here the current host must be
// null at the start, be set while a Host lives, and be null again after it.
TEST(Yield, DoEventsFollowsTheCurrentHostAndDoesNothingWithoutOne) {
    ASSERT_EQ(Host::current(), nullptr);
    DoEvents();
    Form form("Form", 10, 10);
    headless::Backend backend(10, 10);
    int moves = 0;
    form.MouseMove = [&](int, int, double, double) { ++moves; };
    {
        // Declared in an inner scope, so the host ends before the form and the backend it was
        // given.
        Host host(form, backend);
        EXPECT_EQ(Host::current(), &host);
        // The type is left at its default, which the form hears as a mouse move.
        Event e;
        e.x = e.y = 5;
        host.post(e);
        // The free function takes no host: it finds the current one and handles the event posted
        // there.
        DoEvents();
        EXPECT_EQ(moves, 1);
    }
    EXPECT_EQ(Host::current(), nullptr);
}

} // namespace
} // namespace forms_test
