// A control's words for screen readers: kept by handle, told to the one
// listener when they change, and gone with the control.

#include "form_fixture.h"
#include "platform/forms/accessible.h"

#include <memory>
#include <vector>

namespace forms_test {
namespace {

// Records the handle passed in each notification, in order, so tests can check both which control
// was reported and how often. The fixture registers one such recorder for the length of each test,
// and the tests compare its list with the words read back by handle.
class Listener : public AccessibilityListener {
  public:
    void described(HWND control) override { changed.push_back(control); }
    std::vector<HWND> changed;
};

// The listener is registered by address. It is already built when the constructor body runs and
// still alive when the destructor body clears the registration, so no pointer to it outlives it.
class AccessibleTest : public FormTest {
  protected:
    AccessibleTest() { SetAccessibilityListener(&listener); }
    ~AccessibleTest() override { SetAccessibilityListener(nullptr); }
    Listener listener;
};

TEST_F(AccessibleTest, WordsAreKeptByHandleAndEverySettingIsTold) {
    auto* bar = form.add<HScrollBar>("Bar");
    auto* other = form.add<HScrollBar>("Other");
    SetAccessibleName(bar->hWnd(), "Phase");
    SetAccessibleText(bar->hWnd(), "Waxing");
    // The same text again is still reported, hence three entries below: one for the name and two
    // for the text.
    SetAccessibleText(bar->hWnd(), "Waxing");
    EXPECT_EQ(AccessibleName(bar->hWnd()), "Phase");
    EXPECT_EQ(AccessibleText(bar->hWnd()), "Waxing");
    EXPECT_EQ(AccessibleText(other->hWnd()), "");
    EXPECT_EQ(listener.changed, (std::vector<HWND>{bar->hWnd(), bar->hWnd(), bar->hWnd()}));
}

TEST_F(AccessibleTest, AHandleThatNamesNothingHasNoWordsAndTellsNothing) {
    for (HWND nothing : {HWND(0), HWND(3), HWND(0xFFFFFFF0)}) {
        SetAccessibleName(nothing, "Ghost");
        EXPECT_EQ(AccessibleName(nothing), "");
    }
    EXPECT_TRUE(listener.changed.empty());
}

TEST_F(AccessibleTest, AClosedWindowsWordsGoWithIt) {
    auto owned = std::make_unique<Form>("Gone", 10, 10);
    // The handle is copied out first, since the form cannot be asked for it after the reset.
    const HWND gone = owned->hWnd();
    SetAccessibleText(gone, "Here");
    EXPECT_EQ(AccessibleText(gone), "Here");
    owned.reset();
    EXPECT_EQ(AccessibleText(gone), "");
}

} // namespace
} // namespace forms_test
