// The keyboard: the focus goes round the controls that take keys, a picture
// the keyboard points at gets the mouse's own events from a point the keys
// move, and a dotted mark on the black ground shows its focus.

#include "form_fixture.h"

#include <string>
#include <vector>

namespace forms_test {
namespace {

TEST(KeyboardPointTest, ThePointNeverLeavesItsAreaAtAnyEdgeWithOrWithoutShift) {
    const gfx::IntRect area{1, 1, 360, 180};
    const struct {
        int key;
        int x, y; // where a long run of the key ends
    } edges[] = {
        {Key::Left, 1, 90}, {Key::Right, 359, 90}, {Key::Up, 180, 1}, {Key::Down, 180, 179}};
    for (const auto& edge : edges)
        for (const int shift : {0, vbShiftMask}) {
            KeyboardPoint point(area, 180, 90);
            for (int i = 0; i < 400; ++i) {
                ASSERT_TRUE(point.move(edge.key, shift));
                ASSERT_TRUE(area.contains(point.x(), point.y())) << i;
            }
            EXPECT_EQ(point.x(), edge.x) << edge.key << " " << shift;
            EXPECT_EQ(point.y(), edge.y) << edge.key << " " << shift;
        }
}

TEST(KeyboardPointTest, ArrowsStepOneOrTenAndTheMouseTakesItAlongOnlyInsideTheArea) {
    KeyboardPoint point({1, 1, 360, 180}, 180, 90);
    EXPECT_TRUE(point.move(Key::Right, 0));
    EXPECT_TRUE(point.move(Key::Up, vbShiftMask));
    EXPECT_FALSE(point.move(Key::Home, 0));
    EXPECT_EQ(std::pair(point.x(), point.y()), std::pair(181, 80));
    point.follow(0, 50); // the left column lies outside
    EXPECT_EQ(std::pair(point.x(), point.y()), std::pair(181, 80));
    point.follow(12, 34);
    EXPECT_EQ(std::pair(point.x(), point.y()), std::pair(12, 34));
    // A start outside the area is brought to its nearest place inside.
    KeyboardPoint clamped({1, 1, 360, 180}, -5, 900);
    EXPECT_EQ(std::pair(clamped.x(), clamped.y()), std::pair(1, 179));
}

// A black ground with a scroll bar at its top, and below it a picture the
// keyboard points at (as the window's map lies on its black frame), and a
// second scroll bar that is hidden.
class Keyboard : public FormTest {
  protected:
    Keyboard() {
        ground = frame(form, 0, 0, kWidth, kHeight, kBlack);
        bar = ground->add<HScrollBar>("Bar");
        bar->Move(10 * T, 5 * T, 100 * T, 17 * T);
        bar->SetMax(100);
        picture = panel(*ground, 40, 40, 100, 60, kGreen);
        hidden = ground->add<HScrollBar>("Hidden");
        hidden->Move(10 * T, 105 * T, 100 * T, 10 * T);
        hidden->SetVisible(false);
        SetKeyboardPointer(picture->hWnd(), {1, 1, 100, 60});
        picture->MouseMove = [this](int b, int, double x, double y) { log(b, "move", x, y); };
        picture->MouseDown = [this](int b, int, double x, double y) { log(b, "down", x, y); };
        picture->MouseUp = [this](int b, int, double x, double y) { log(b, "up", x, y); };
    }
    void log(int button, const char* what, double x, double y) {
        seen.push_back(std::string(what) + " " + std::to_string(button) + " " +
                       std::to_string(int(x / T)) + "," + std::to_string(int(y / T)));
    }
    void shift_key(int k) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = k;
        e.shift = vbShiftMask;
        host.post(e);
        host.do_events();
    }

    Frame* ground = nullptr;
    HScrollBar* bar = nullptr;
    HScrollBar* hidden = nullptr;
    PictureBox* picture = nullptr;
    std::vector<std::string> seen;
};

TEST_F(Keyboard, TabGoesRoundTheControlsThatTakeKeysAndEscapeGoesBackToTheFirst) {
    EXPECT_EQ(host.focus(), bar);
    const struct {
        int key;
        bool shift;
        Control* focus;
    } steps[] = {{Key::Tab, false, picture}, {Key::Tab, false, bar},    {Key::Tab, true, picture},
                 {Key::Tab, true, bar},      {Key::Escape, false, bar}, {Key::Tab, false, picture},
                 {Key::Escape, false, bar}};
    for (const auto& step : steps) {
        step.shift ? shift_key(step.key) : key(step.key);
        EXPECT_EQ(host.focus(), step.focus) << step.key << (step.shift ? " with Shift" : "");
        EXPECT_EQ(GetFocus(), step.focus->hWnd());
    }
    EXPECT_TRUE(seen.empty()); // moving the focus moves nothing else
}

TEST_F(Keyboard, KeysOnThePictureAreTheMousesEventsAtThePoint) {
    key(Key::Tab);
    key(Key::Right);
    shift_key(Key::Up);
    key(Key::Return);
    key(Key::Space);
    key(Key::End); // not the picture's: nothing
    EXPECT_EQ(seen, (std::vector<std::string>{"move 0 51,30", "move 0 51,20", "down 1 51,20",
                                              "up 1 51,20", "down 1 51,20", "up 1 51,20"}));
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(GetCapture(), 0u); // the press let the mouse go, as a click does
}

TEST_F(Keyboard, ThePointStartsWhereTheMouseLastWasOverThePicture) {
    move(40 + 30, 40 + 7);
    move(190, 110); // off the picture: the point stays
    host.do_events();
    seen.clear();
    key(Key::Tab);
    key(Key::Down);
    EXPECT_EQ(seen, (std::vector<std::string>{"move 0 30,8"}));
}

TEST_F(Keyboard, ArrowsGoToTheScrollBarWhenItHasTheFocus) {
    key(Key::Right);
    key(Key::End);
    EXPECT_EQ(bar->Value(), 100);
    EXPECT_TRUE(seen.empty());
}

// Every pixel of `after` is `before`'s, but for white dots on every other
// pixel of the ring `ring` (1 pixel wide) where `before` is black; returns the dots.
int expect_ring(const gfx::Bitmap& before, const gfx::Bitmap& after, const gfx::IntRect& ring) {
    const gfx::IntRect inside{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
    int dots = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const bool on_ring = ring.contains(x, y) && !inside.contains(x, y);
            const bool dot = on_ring && (x + y) % 2 == 0 && before.pixel(x, y) == kBlack;
            if (dot) ++dots;
            EXPECT_EQ(after.pixel(x, y), dot ? kWhite : before.pixel(x, y)) << x << "," << y;
            if (after.pixel(x, y) != (dot ? kWhite : before.pixel(x, y))) return -1;
        }
    return dots;
}

TEST_F(Keyboard, TheMarkIsDottedOnTheBlackGroundAroundWhatTheKeysGaveTheFocus) {
    const gfx::Bitmap before = form.framebuffer();
    // The picture: one pixel of ground around its client area, then the dots.
    key(Key::Tab);
    EXPECT_EQ(expect_ring(before, form.framebuffer(), {38, 38, 142, 102}), (2 * 104 + 2 * 62) / 2)
        << "every other pixel of the ring";
    // Tab goes round to the scroll bar (100 x 17 at 10, 5): the same mark around it.
    key(Key::Tab);
    EXPECT_EQ(expect_ring(before, form.framebuffer(), {8, 3, 112, 24}), (2 * 104 + 2 * 19) / 2);
    key(Key::Tab);
    key(Key::Escape);
    EXPECT_EQ(expect_ring(before, form.framebuffer(), {8, 3, 112, 24}), (2 * 104 + 2 * 19) / 2);
    // The keyboard leaves the window: no mark, the focus on the first control.
    key(Key::Tab);
    Event out;
    out.type = Event::Type::FocusOut;
    host.post(out);
    host.do_events();
    EXPECT_EQ(form.framebuffer(), before);
    EXPECT_EQ(host.focus(), bar);
    // Until the keys move the focus again: the keys of the scroll bar work
    // without showing it, as they do before the focus first moves.
    key(Key::Right);
    EXPECT_EQ(bar->Value(), 1);
    key(Key::Tab);
    EXPECT_EQ(expect_ring(before, form.framebuffer(), {38, 38, 142, 102}), (2 * 104 + 2 * 62) / 2);
}

TEST_F(Keyboard, APictureHiddenWithTheFocusGivesItBackToTheFirstAndTakesItsMark) {
    const gfx::Bitmap before = form.framebuffer();
    key(Key::Tab);
    picture->SetVisible(false);
    EXPECT_EQ(host.focus(), bar);
    picture->SetVisible(true);
    EXPECT_EQ(host.focus(), bar);
    EXPECT_EQ(form.framebuffer(), before);
}

class FocusListener : public AccessibilityListener {
  public:
    void focused(HWND control) override { focus.push_back(control); }
    std::vector<HWND> focus;
};

TEST_F(Keyboard, AScreenReadersListenerHearsWhereTheFocusGoes) {
    FocusListener listener;
    AddAccessibilityListener(&listener);
    key(Key::Tab);
    key(Key::Escape);
    key(Key::Escape); // already there: nothing to tell
    RemoveAccessibilityListener(&listener);
    EXPECT_EQ(listener.focus, (std::vector<HWND>{picture->hWnd(), bar->hWnd()}));
}

} // namespace
} // namespace forms_test
