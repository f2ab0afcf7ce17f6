// A control's words for screen readers: kept by handle, told to the one
// listener when they change, and gone with the control.

#include "form_fixture.h"
#include "platform/forms/accessible.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace forms_test {
namespace {

// Checks what the toolkit tells screen readers, with a listener that only records what it hears.
// The fixture registers the listener around each test; a test sets words, makes announcements or
// adds parts through free functions, then compares the recorded lists with what it expects, or
// reads back the nodes built from the form. The words, the waiting announcement and the parts live
// outside the form, so the fixture has to leave them clean between tests. Time comes from the
// backend's settable clock or is passed in, so no test has to sleep.
class Listener : public AccessibilityListener {
  public:
    void described(AccessibleId control) override { changed.push_back(control); }
    void announced(const std::string& text) override { said.push_back(text); }
    void focused(AccessibleId id) override { focus.push_back(id); }
    void structure_changed() override { ++restructured; }
    std::vector<HWND> changed;
    std::vector<std::string> said;
    std::vector<AccessibleId> focus;
    int restructured = 0;
};

class AccessibleTest : public FormTest {
  protected:
    AccessibleTest() {
        // Flushes an announcement that an earlier test left waiting. It must come before the
        // listener is added, or that old text would land in this test's record.
        say_due_announcement(UINT64_MAX);
        AddAccessibilityListener(&listener);
    }
    ~AccessibleTest() override {
        // The listener is a member and dies with the fixture, so its registered pointer has to be
        // withdrawn first.
        RemoveAccessibilityListener(&listener);
        // A parts callback left in place would go on adding its nodes to the lists of later tests.
        SetAccessibleParts(nullptr);
    }
    Listener listener;
};

TEST_F(AccessibleTest, WordsAreKeptByHandleAndEverySettingIsTold) {
    auto* bar = form.add<HScrollBar>("Bar");
    auto* other = form.add<HScrollBar>("Other");
    SetAccessibleName(bar->hWnd(), "Phase");
    SetAccessibleText(bar->hWnd(), "Waxing");
    // Setting the same text again is still told, so the bar's handle is expected three times: once
    // for the name and twice for the text.
    SetAccessibleText(bar->hWnd(), "Waxing");
    EXPECT_EQ(AccessibleName(bar->hWnd()), "Phase");
    EXPECT_EQ(AccessibleText(bar->hWnd()), "Waxing");
    EXPECT_EQ(AccessibleText(other->hWnd()), "");
    EXPECT_EQ(listener.changed, (std::vector<HWND>{bar->hWnd(), bar->hWnd(), bar->hWnd()}));
}

TEST_F(AccessibleTest, AHandleThatNamesNothingHasNoWordsAndTellsNothing) {
    // Zero, a small number and one near the top of 32 bits: setting words on any of them is
    // ignored rather than stored for later.
    for (HWND nothing : {HWND(0), HWND(3), HWND(0xFFFFFFF0)}) {
        SetAccessibleName(nothing, "Ghost");
        EXPECT_EQ(AccessibleName(nothing), "");
    }
    EXPECT_TRUE(listener.changed.empty());
}

TEST_F(AccessibleTest, AClosedWindowsWordsGoWithIt) {
    auto owned = std::make_unique<Form>("Gone", 10, 10);
    // The handle is copied out because the form cannot be asked for it once it is destroyed.
    const HWND gone = owned->hWnd();
    SetAccessibleText(gone, "Here");
    EXPECT_EQ(AccessibleText(gone), "Here");
    owned.reset();
    EXPECT_EQ(AccessibleText(gone), "");
}

TEST_F(AccessibleTest, TheListIsTheWindowThenTheTabOrderWithEachControlsRoleBoxAndWords) {
    auto* bar = form.add<HScrollBar>("Bar");
    bar->Move(10 * T, 100 * T);
    bar->SetWidth(150 * T);
    bar->SetHeight(17 * T);
    bar->SetMax(280);
    bar->SetValue(40);
    bar->SetLargeChange(10);
    // Differs from the large change of 10 on purpose, so the 14 expected below shows which of the
    // two a reader is given.
    bar->SetPageKeyChange(14);
    PictureBox* map = panel(form, 20, 10, 60, 30, kWhite);
    // The keyboard pointer is what brings a picture into the list; the next panel has none, so the
    // list holds three nodes: window, bar and map.
    SetKeyboardPointer(map->hWnd(), {0, 0, 60, 30});
    panel(form, 100, 10, 20, 20, kWhite); // no keys: not in the list
    form.SetCaption("Kestavar");
    SetAccessibleName(bar->hWnd(), "Phase");
    SetAccessibleText(bar->hWnd(), "Waxing, 20 % illuminated");
    SetAccessibleName(map->hWnd(), "World map");
    SetAccessibleHelp(map->hWnd(), "The arrow keys move the point.");
    SetAccessibleText(map->hWnd(), "Equator, 0° east");

    const std::vector<AccessibleNode> nodes = accessible_nodes(form);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].id, kWindowNode);
    EXPECT_EQ(nodes[0].role, AccessibleRole::Window);
    EXPECT_EQ(nodes[0].name, "Kestavar");
    EXPECT_EQ(nodes[0].box, (gfx::IntRect{0, 0, kWidth, kHeight}));

    EXPECT_EQ(nodes[1].id, bar->hWnd());
    EXPECT_EQ(nodes[1].role, AccessibleRole::Slider);
    EXPECT_EQ(nodes[1].box, bar->rect_on_form());
    EXPECT_EQ(nodes[1].name, "Phase");
    EXPECT_EQ(nodes[1].text, "Waxing, 20 % illuminated");
    ASSERT_TRUE(nodes[1].value);
    EXPECT_EQ(nodes[1].value->min, 0);
    EXPECT_EQ(nodes[1].value->max, 280);
    EXPECT_EQ(nodes[1].value->value, 40);
    EXPECT_EQ(nodes[1].value->large_change, 14); // what Page Up and Page Down move
    EXPECT_TRUE(nodes[1].focusable);
    EXPECT_TRUE(nodes[1].focused); // the first of the order, until the focus moves

    EXPECT_EQ(nodes[2].id, map->hWnd());
    EXPECT_EQ(nodes[2].role, AccessibleRole::Picture);
    EXPECT_EQ(nodes[2].box, map->client_rect_on_form());
    EXPECT_EQ(nodes[2].description, "The arrow keys move the point.");
    EXPECT_EQ(nodes[2].text, "Equator, 0° east");
    EXPECT_FALSE(nodes[2].value);
    EXPECT_FALSE(nodes[2].focused);

    // A reader sets the slider's value as its keys would, and never the picture's.
    EXPECT_TRUE(set_accessible_value(form, bar->hWnd(), 1000.4));
    // 1000.4 is past the maximum, so it is clamped to 280 and the call still succeeds.
    EXPECT_EQ(bar->Value(), 280);
    EXPECT_FALSE(set_accessible_value(form, map->hWnd(), 3));
    // NaN cannot be ordered against the limits, so it is refused instead of clamped.
    EXPECT_FALSE(set_accessible_value(form, bar->hWnd(), std::nan("")));
    bar->SetEnabled(false);
    EXPECT_FALSE(set_accessible_value(form, bar->hWnd(), 3));
    // Still 280: the refused calls left the value alone.
    EXPECT_EQ(bar->Value(), 280);
}

TEST_F(AccessibleTest, ARunOfChangesIsSaidOnceItHasPausedOnTheToolkitsClock) {
    backend.set_time(1000);
    Announce("1° north", Announcement::WhenSettled);
    backend.advance(300);
    Announce("2° north", Announcement::WhenSettled);
    // The second announcement replaces the first and restarts the wait, so the due time counts
    // from 1300, not 1000.
    EXPECT_EQ(announcement_due_ms(), 1300 + kSettleMs);
    say_due_announcement(1300 + kSettleMs - 1);
    EXPECT_TRUE(listener.said.empty());
    say_due_announcement(1300 + kSettleMs);
    // The announcement was used up at its due time, so a later call says nothing more.
    say_due_announcement(5000);
    EXPECT_EQ(listener.said, (std::vector<std::string>{"2° north"}));
    EXPECT_EQ(announcement_due_ms(), std::nullopt);
}

TEST_F(AccessibleTest, AnActionsOutcomeIsSaidAtOnceAndDropsTheRunWaiting) {
    Announce("2° north", Announcement::WhenSettled);
    Announce("2° north: January 90°", Announcement::Now);
    // Even the latest possible time finds nothing waiting, because the immediate announcement
    // discarded the settled one.
    say_due_announcement(UINT64_MAX);
    Announce("", Announcement::Now); // nothing to say: nothing said
    EXPECT_EQ(listener.said, (std::vector<std::string>{"2° north: January 90°"}));
}

TEST_F(AccessibleTest, TheEventLoopSaysWhatIsDueWithoutInput) {
    // The loop waits no longer than the announcement's due time, then says it.
    backend.set_time(0);
    Announce("Waxing", Announcement::WhenSettled);
    // Exactly the due time of an announcement made at 0, so a single wait with no event queued
    // must deliver it.
    backend.set_time(kSettleMs);
    host.wait_for_input();
    EXPECT_EQ(listener.said, (std::vector<std::string>{"Waxing"}));
}

TEST_F(AccessibleTest, PartsThatAreNoControlsJoinTheListAndTakeTheFocus) {
    auto* bar = form.add<HScrollBar>("Bar");
    const AccessibleId menu = kFirstPartId, item = kFirstPartId + 1;
    // The callback appends to a list that already holds the window and the bar, which makes the
    // menu node 2 and its item node 3.
    SetAccessibleParts([&](std::vector<AccessibleNode>& nodes) {
        AccessibleNode m;
        m.id = menu;
        m.role = AccessibleRole::Menu;
        nodes.push_back(m);
        AccessibleNode i;
        i.id = item;
        i.parent = menu;
        i.role = AccessibleRole::CheckMenuItem;
        i.name = "Speak";
        i.checked = true;
        nodes.push_back(i);
    });
    EXPECT_EQ(listener.restructured, 1);
    const std::vector<AccessibleNode> nodes = accessible_nodes(form);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[3].parent, menu);
    EXPECT_EQ(accessible_node(form, item)->name, "Speak");
    AccessiblePartFocused(item);
    EXPECT_EQ(accessible_focus(form), item);
    EXPECT_TRUE(accessible_node(form, item)->focused);
    EXPECT_FALSE(accessible_node(form, bar->hWnd())->focused);
    // Naming the window ends the part's focus. It falls back to the focused control, and the
    // listener hears the bar's handle rather than the window's id.
    AccessiblePartFocused(kWindowNode);
    EXPECT_EQ(accessible_focus(form), bar->hWnd());
    EXPECT_EQ(listener.focus, (std::vector<AccessibleId>{item, bar->hWnd()}));
    EXPECT_FALSE(focus_accessible(form, item)); // the menu moves its own focus
}

} // namespace
} // namespace forms_test
