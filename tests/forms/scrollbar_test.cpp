// The scroll bar as a user works it: arrows (with auto-repeat), trough, thumb,
// keyboard and wheel, and as code sets it.

#include "form_fixture.h"

#include <climits>

namespace forms_test {
namespace {

// A 117 x 21 px bar at (10, 10): arrows 21 px wide at form x 10..30 and 106..126,
// the thumb 21 px wide. With the range 0..54 the thumb travels one pixel per
// value: at value v it covers form x 31 + v .. 51 + v.
class ScrollBar : public FormTest {
  protected:
    HScrollBar* bar = nullptr;
    int changes = 0;
    int scrolls = 0;

    static constexpr int kY = 20;
    static constexpr int kLeftArrowX = 15;
    static constexpr int kRightArrowX = 120;

    ScrollBar() {
        bar = form.add<HScrollBar>("HScroll2");
        bar->Move(10 * T, 10 * T);
        bar->SetWidth(117 * T);
        bar->SetHeight(21 * T);
        bar->SetMax(54);
        bar->Change = [this] { ++changes; };
        bar->Scroll = [this] { ++scrolls; };
        backend.set_time(1000);
    }

    void click(int x, int y) {
        press(x, y);
        release(x, y);
        host.do_events();
    }
    int thumb_left_on_form() const { return 10 + bar->thumb_rect_px().left; }
};

TEST_F(ScrollBar, LayoutFollowsTheBarsSize) {
    EXPECT_EQ(bar->button_width_px(), 21);
    EXPECT_EQ(bar->thumb_rect_px().width(), 21);
    EXPECT_EQ(bar->thumb_rect_px().height(), 21);
    EXPECT_EQ(bar->thumb_rect_px().left, 21);
    bar->SetValue(54);
    EXPECT_EQ(bar->thumb_rect_px().right, 117 - 21);
    bar->SetWidth(30 * T); // short: the arrows take a third each
    EXPECT_EQ(bar->button_width_px(), 10);
}

TEST_F(ScrollBar, ArrowClickStepsBySmallChangeAndStopsAtTheEnds) {
    bar->SetSmallChange(3);
    click(kRightArrowX, kY);
    EXPECT_EQ(bar->Value(), 3);
    EXPECT_EQ(changes, 1);
    click(kLeftArrowX, kY);
    click(kLeftArrowX, kY);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(changes, 2); // the last click found it at Min already
    bar->SetValue(53);
    click(kRightArrowX, kY);
    EXPECT_EQ(bar->Value(), 54);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(ScrollBar, HeldArrowRepeatsAfterADelayThenSteadily) {
    press(kRightArrowX, kY);
    host.do_events();
    EXPECT_EQ(bar->Value(), 1);
    tick_at(1399);
    EXPECT_EQ(bar->Value(), 1);
    tick_at(1400);
    EXPECT_EQ(bar->Value(), 2);
    tick_at(1450);
    EXPECT_EQ(bar->Value(), 3);
    tick_at(2000); // 1500 .. 2000: eleven more steps
    EXPECT_EQ(bar->Value(), 14);
    release(kRightArrowX, kY);
    host.do_events();
    tick_at(3000);
    EXPECT_EQ(bar->Value(), 14);
    EXPECT_EQ(changes, 14);
}

TEST_F(ScrollBar, RepeatPausesWhileThePointerIsOffTheArrow) {
    press(kRightArrowX, kY);
    move(kRightArrowX, 100);
    host.do_events();
    tick_at(2000);
    EXPECT_EQ(bar->Value(), 1);
    move(kRightArrowX, kY);
    host.do_events();
    tick_at(2050);
    EXPECT_EQ(bar->Value(), 2);
}

TEST_F(ScrollBar, TroughPressPagesTowardThePointerUntilTheThumbReachesIt) {
    bar->SetLargeChange(10);
    press(100, kY);
    host.do_events();
    EXPECT_EQ(bar->Value(), 10);
    for (std::uint64_t t = 1400; t <= 3000; t += 50)
        tick_at(t);
    EXPECT_EQ(bar->Value(), 50); // the thumb now covers x 81..101, under the pointer
    EXPECT_LE(thumb_left_on_form(), 100);
    release(100, kY);
    host.do_events();
    EXPECT_EQ(changes, 5);

    click(35, kY); // left of the thumb
    EXPECT_EQ(bar->Value(), 40);
}

TEST_F(ScrollBar, DraggingTheThumbRaisesScrollAtEachPositionAndOneChange) {
    press(40, kY); // on the thumb, 9 px from its left edge
    move(45, kY);
    move(50, kY + 3);
    move(50, kY);
    host.do_events();
    EXPECT_EQ(bar->Value(), 10);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(thumb_left_on_form(), 41);
    move(300, 90); // far beyond the end: held at Max, even outside the bar
    host.do_events();
    EXPECT_EQ(bar->Value(), 54);
    EXPECT_EQ(scrolls, 3);
    release(300, 90);
    host.do_events();
    EXPECT_EQ(changes, 1);

    const int before = changes;
    press(90, kY); // the thumb is at 85..105
    move(60, kY);
    move(90, kY); // back where it started
    release(90, kY);
    host.do_events();
    EXPECT_EQ(bar->Value(), 54);
    EXPECT_EQ(changes, before); // no change at release: the value is the one at the press
}

struct KeyCase {
    int key;
    int start;
    int expected;
};

class ScrollBarKeys : public ScrollBar, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollBarKeys, KeyMovesTheValue) {
    const KeyCase c = GetParam();
    bar->SetLargeChange(10);
    bar->SetValue(c.start);
    changes = 0;
    key(c.key);
    EXPECT_EQ(bar->Value(), c.expected);
    EXPECT_EQ(changes, c.start == c.expected ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrollBarKeys,
                         ::testing::Values(KeyCase{Key::Right, 20, 21}, KeyCase{Key::Down, 20, 21},
                                           KeyCase{Key::Left, 20, 19}, KeyCase{Key::Up, 20, 19},
                                           KeyCase{Key::PageDown, 20, 30},
                                           KeyCase{Key::PageUp, 20, 10}, KeyCase{Key::PageUp, 5, 0},
                                           KeyCase{Key::PageDown, 50, 54},
                                           KeyCase{Key::Home, 20, 0}, KeyCase{Key::End, 20, 54},
                                           KeyCase{Key::Left, 0, 0}, KeyCase{Key::Right, 54, 54}));

// Page Up and Page Down take a step of their own where one is set, and the
// trough keeps LargeChange; Home and End still go to the ends.
TEST_F(ScrollBar, PageKeysTakeTheirOwnStepAndTheTroughKeepsItsOwn) {
    bar->SetLargeChange(1);
    bar->SetPageKeyChange(14);
    struct Case {
        int key, start, expected;
    } cases[] = {
        {Key::PageDown, 20, 34}, {Key::PageUp, 20, 6}, {Key::PageUp, 5, 0},  {Key::PageUp, 0, 0},
        {Key::PageDown, 50, 54}, {Key::PageDown, 54, 54}, {Key::Home, 33, 0}, {Key::End, 33, 54},
        {Key::Right, 20, 21},    {Key::Left, 20, 19},
    };
    for (const Case& c : cases) {
        bar->SetValue(c.start);
        changes = 0;
        key(c.key);
        EXPECT_EQ(bar->Value(), c.expected) << c.key << " from " << c.start;
        EXPECT_EQ(changes, c.start == c.expected ? 0 : 1) << c.key << " from " << c.start;
    }
    // A click in the trough right of the thumb moves by LargeChange.
    bar->SetValue(0);
    click(100, kY);
    EXPECT_EQ(bar->Value(), 1);

    // Min above Max: Page Down still goes towards Max, at the right.
    bar->SetMin(54);
    bar->SetMax(0);
    bar->SetValue(40);
    key(Key::PageDown);
    EXPECT_EQ(bar->Value(), 26);
    key(Key::PageUp);
    EXPECT_EQ(bar->Value(), 40);

    // No step of their own (0, or a nonsense one): the trough's.
    bar->SetLargeChange(3);
    for (const int none : {0, -7}) {
        bar->SetPageKeyChange(none);
        EXPECT_EQ(bar->PageKeyChange(), 3);
        bar->SetValue(20);
        key(Key::PageDown);
        EXPECT_EQ(bar->Value(), 17);
    }
}

TEST_F(ScrollBar, APageKeyStepAsLargeAsTheIntegersStopsAtTheEnds) {
    bar->SetMin(INT_MIN);
    bar->SetMax(INT_MAX);
    bar->SetPageKeyChange(INT_MAX);
    bar->SetValue(0);
    key(Key::PageDown);
    EXPECT_EQ(bar->Value(), INT_MAX);
    key(Key::PageDown);
    EXPECT_EQ(bar->Value(), INT_MAX);
    key(Key::PageUp);
    key(Key::PageUp);
    key(Key::PageUp);
    EXPECT_EQ(bar->Value(), INT_MIN);
}

TEST_F(ScrollBar, WheelOverTheBarStepsBySmallChangePerNotch) {
    bar->SetValue(10);
    changes = 0;
    Event e;
    e.type = Event::Type::Wheel;
    e.x = 60;
    e.y = kY;
    e.wheel = 2; // away from the user: towards Min
    host.post(e);
    host.do_events();
    EXPECT_EQ(bar->Value(), 8);
    EXPECT_EQ(changes, 2);
    e.wheel = -3;
    host.post(e);
    e.y = 100; // not over the bar
    host.post(e);
    host.do_events();
    EXPECT_EQ(bar->Value(), 11);
}

TEST_F(ScrollBar, CodeSettingsClampAndRaiseChangeOnlyOnAChange) {
    bar->SetValue(-5);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(changes, 0);
    bar->SetValue(1000);
    EXPECT_EQ(bar->Value(), 54);
    EXPECT_EQ(changes, 1);
    bar->SetValue(54);
    EXPECT_EQ(changes, 1);
    bar->SetMax(20);
    EXPECT_EQ(bar->Value(), 20);
    EXPECT_EQ(changes, 2);
    bar->SetMin(30); // Min above Max: the value stays between them
    EXPECT_EQ(bar->Value(), 20);
    bar->SetMax(280);
    EXPECT_EQ(bar->Value(), 30);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(ScrollBar, ReversedRangeRunsFromMinAtTheLeftToMaxAtTheRight) {
    bar->SetMin(10);
    bar->SetMax(0);
    bar->SetValue(20);
    EXPECT_EQ(bar->Value(), 10);
    EXPECT_EQ(bar->thumb_rect_px().left, 21); // Min is at the left
    key(Key::Right);
    EXPECT_EQ(bar->Value(), 9);
    key(Key::End);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar->thumb_rect_px().right, 117 - 21);
    click(kLeftArrowX, kY);
    EXPECT_EQ(bar->Value(), 1);
}

TEST_F(ScrollBar, TheWholeIntegerRangeWorks) {
    bar->SetMin(INT_MIN);
    bar->SetMax(INT_MAX);
    bar->SetLargeChange(INT_MAX);
    key(Key::End);
    EXPECT_EQ(bar->Value(), INT_MAX);
    key(Key::PageDown);
    key(Key::Right);
    EXPECT_EQ(bar->Value(), INT_MAX);
    key(Key::Home);
    EXPECT_EQ(bar->Value(), INT_MIN);
    key(Key::PageUp);
    EXPECT_EQ(bar->Value(), INT_MIN);
    press(thumb_left_on_form() + 5, kY);
    move(thumb_left_on_form() + 5 + 27, kY); // half the travel
    release(thumb_left_on_form() + 5 + 27, kY);
    host.do_events();
    EXPECT_NEAR(double(bar->Value()), 0.0, double(INT_MAX) / 50);
}

TEST_F(ScrollBar, DrawnInTheClassicRaisedLook) {
    const gfx::Bitmap& face = bar->face();
    ASSERT_EQ(face.width(), 117);
    ASSERT_EQ(face.height(), 21);
    EXPECT_EQ(face.pixel(0, 0), RGB(227, 227, 227));   // outer light edge
    EXPECT_EQ(face.pixel(1, 1), RGB(255, 255, 255));   // highlight
    EXPECT_EQ(face.pixel(20, 20), RGB(0, 0, 0));       // dark shadow
    EXPECT_EQ(face.pixel(19, 19), RGB(160, 160, 160)); // shadow
    EXPECT_EQ(face.pixel(5, 5), kButtonFaceColour);
    EXPECT_EQ(face.pixel(10, 10), RGB(0, 0, 0)); // the arrow glyph at the button's centre
    EXPECT_EQ(face.pixel(106, 10), RGB(0, 0, 0));
    EXPECT_EQ(face.pixel(21, 0), RGB(227, 227, 227)); // the thumb, raised, at value 0
    const COLORREF trough = face.pixel(60, 10);
    EXPECT_TRUE(trough == RGB(255, 255, 255) || trough == kButtonFaceColour);
    EXPECT_EQ(at(10, 10), face.pixel(0, 0)); // and that is what the window shows
    EXPECT_EQ(at(70, 20), face.pixel(60, 10));
}

} // namespace
} // namespace forms_test
