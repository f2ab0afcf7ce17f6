// The popup menu: what each key and mouse action does to it (a table of
// runs against the state it leaves), where it opens, how a tall one folds
// into columns, how the host hands it the input and asks for it, and that
// closing it leaves every pixel of the window as it was.

#include "platform/forms/forms.h"
#include "platform/forms/text.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace forms;
using Kind = MenuItem::Kind;

constexpr int kWidth = 400, kHeight = 300;
constexpr COLORREF kWhite = gfx::RGB(255, 255, 255);

class MenuTest : public ::testing::Test {
  protected:
    Form form{"Form", kWidth, kHeight};
    headless::Backend backend{kWidth, kHeight};
    Host host{form, backend};
    Menu menu;
    std::vector<std::string> chosen;

    MenuTest() {
        form.SetBackColor(gfx::RGB(0, 0, 0));
        menu.set_font(Font{"Arial", 8.25, false});
    }

    MenuItem item(Kind kind, const char* text, bool checked = false) {
        MenuItem i;
        i.kind = kind;
        i.text = text;
        i.checked = checked;
        if (kind != Kind::Submenu && kind != Kind::Separator)
            i.chosen = [this, text] {
                // The menu has closed by the time what was chosen runs.
                chosen.push_back(std::string(text) + (form.popup() ? " (menu still open)" : ""));
            };
        return i;
    }

    // Apple, a checked Banana, a line, Cherry's submenu (a radio group) and Date.
    std::vector<MenuItem> fruit() {
        MenuItem cherry = item(Kind::Submenu, "Cherry");
        cherry.items = {item(Kind::Radio, "Red", true), item(Kind::Radio, "Black"),
                        item(Kind::Radio, "Blue")};
        return {item(Kind::Command, "Apple"), item(Kind::Check, "Banana", true),
                item(Kind::Separator, ""), cherry, item(Kind::Command, "Date")};
    }

    void post(Event e) {
        host.post(e);
        host.do_events();
    }
    void key(int k, int shift = 0) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = k;
        e.shift = shift;
        post(e);
    }
    void type(char32_t c) {
        Event e;
        e.type = Event::Type::Text;
        e.text = c;
        post(e);
    }
    void mouse(Event::Type type, int x, int y, int button = 0) {
        post(mouse_event(type, x, y, button));
    }
    // The middle of row `row` of open level `level`.
    std::pair<int, int> row_middle(int level, int row) {
        const gfx::IntRect& r = menu.levels()[std::size_t(level)].rows[std::size_t(row)];
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The menu's state in a line: each open level's highlighted row ('-' for
    // none), then what was chosen.
    std::string state() {
        std::ostringstream out;
        if (!menu.is_open()) out << "closed";
        for (std::size_t i = 0; i < menu.levels().size(); ++i) {
            const int h = menu.levels()[i].highlighted;
            out << (i ? " " : "") << (h < 0 ? std::string("-") : std::to_string(h));
        }
        for (const std::string& c : chosen)
            out << " +" << c;
        return out.str();
    }

    // Runs the words of `steps` one by one: a key's name (Shift+ for Shift),
    // 'type X' for a character, 'over L R' to move over row R of level L,
    // 'click L R' to press and release there (left button), 'release L R' for
    // a release alone, 'right L R' for a right click there, 'outside' to press
    // and release at the form's far corner, 'off' to move there.
    void run(const std::string& steps) {
        std::istringstream in(steps);
        std::string word;
        while (in >> word) {
            if (word == "type") {
                std::string c;
                in >> c;
                type(char32_t(c[0]));
            } else if (word == "over" || word == "click" || word == "release" || word == "right") {
                int level = 0, row = 0;
                in >> level >> row;
                const auto [x, y] = row_middle(level, row);
                if (word == "over") mouse(Event::Type::MouseMove, x, y);
                if (word == "click") mouse(Event::Type::MouseDown, x, y, vbLeftButton);
                if (word == "right") mouse(Event::Type::MouseDown, x, y, vbRightButton);
                if (word == "click" || word == "release")
                    mouse(Event::Type::MouseUp, x, y, vbLeftButton);
                if (word == "right") mouse(Event::Type::MouseUp, x, y, vbRightButton);
            } else if (word == "outside") {
                mouse(Event::Type::MouseDown, kWidth - 1, kHeight - 1, vbLeftButton);
                mouse(Event::Type::MouseUp, kWidth - 1, kHeight - 1, vbLeftButton);
            } else if (word == "off") {
                mouse(Event::Type::MouseMove, kWidth - 1, kHeight - 1);
            } else {
                const bool shift = word.starts_with("Shift+");
                const int k = key_named(shift ? word.substr(6) : word);
                ASSERT_NE(k, 0) << word;
                key(k, shift ? vbShiftMask : 0);
            }
        }
    }
};

TEST_F(MenuTest, KeysAndTheMouseLeaveTheMenuInTheStateATableGives) {
    const struct {
        bool from_keys;
        const char* steps;
        const char* state;
    } cases[] = {
        // Opened from the keys the first item is lit, from the mouse none.
        {true, "", "0"},
        {false, "", "-"},
        // Down and Up go round, stepping over the line; Home and End to the ends.
        {false, "Down", "0"},
        {false, "Up", "4"},
        {true, "Down Down", "3"},
        {true, "Down Down Up", "1"},
        {true, "Up", "4"},
        {true, "End Down", "0"},
        {true, "Down Home", "0"},
        {true, "Home End", "4"},
        // Return or Space choose, and close the menu first.
        {true, "Return", "closed +Apple"},
        {true, "Down Space", "closed +Banana"},
        {false, "Return", "-"}, // nothing lit: nothing chosen
        // Right, Return or Space open a submenu with its first item lit; Left
        // and Escape close it again; Escape then closes the menu.
        {true, "End Up Right", "3 0"},
        {true, "End Up Return", "3 0"},
        {true, "End Up Space Down", "3 1"},
        {true, "End Up Right Left", "3"},
        {true, "End Up Right Escape", "3"},
        {true, "End Up Right Escape Escape", "closed"},
        {true, "End Up Right Down Return", "closed +Black"},
        {true, "End Up Right Up Return", "closed +Blue"},
        // Right on an item without a submenu and Left at the top do nothing.
        {true, "Right", "0"},
        {true, "Left", "0"},
        // Shift+F10 or the Menu key close the whole menu, from any depth.
        {true, "End Up Right Shift+F10", "closed"},
        {true, "End Up Right Application", "closed"},
        {true, "Escape", "closed"},
        // Tab and keys the menu has no use for change nothing.
        {true, "Tab PageDown", "0"},
        // A letter goes to the next item it begins, round the end, in either
        // case; a letter no item begins changes nothing.
        {true, "type d", "4"},
        {true, "type B", "1"},
        {true, "type c Right type b", "3 1"},
        {true, "type z", "0"},
        {false, "type a type a", "0"},
        // The pointer lights what it is over and opens a submenu it rests on;
        // off the menu the deepest level keeps no highlight.
        {false, "over 0 1", "1"},
        {false, "over 0 2", "-"}, // the line is never lit
        {false, "over 0 3", "3 -"},
        {false, "over 0 3 over 1 2", "3 2"},
        {false, "over 0 3 over 1 2 over 0 3", "3 -"},
        {false, "over 0 3 over 0 4", "4"},
        {false, "over 0 1 off", "-"},
        {false, "over 0 3 over 1 1 off", "3 -"},
        // A click chooses; a click on a submenu's item only opens it; a
        // release alone over an item chooses it too (a press held from a
        // right click that opened the menu there).
        {false, "click 0 0", "closed +Apple"},
        {false, "click 0 3", "3 -"},
        {false, "over 0 3 click 1 1", "closed +Black"},
        {false, "release 0 4", "closed +Date"},
        {false, "right 0 1", "closed +Banana"},
        {false, "click 0 2", "-"}, // the line
        // A press outside closes the menu and chooses nothing.
        {false, "outside", "closed"},
        {true, "End Up Right outside", "closed"},
        // Keys and the mouse together.
        {false, "over 0 4 Up", "3"},
        // A submenu the pointer opened is not gone into until Right: the
        // keys still work the menu it came from.
        {true, "over 0 3 Right Down Return", "closed +Black"},
        {false, "over 0 3 Down", "4"},
        {false, "over 0 3 type a", "0"},
        {false, "over 0 3 Escape", "3"},
    };
    for (const auto& c : cases) {
        chosen.clear();
        menu.open(form, fruit(), 20, 20, c.from_keys);
        run(c.steps);
        EXPECT_EQ(state(), c.state)
            << (c.from_keys ? "from the keys: " : "from the mouse: ") << c.steps;
        menu.close();
    }
}

TEST_F(MenuTest, ItOpensAtThePointOrMovesAsFarAsItMustToLieWithinTheForm) {
    menu.open(form, fruit(), 20, 30, true);
    const gfx::IntRect box = menu.levels()[0].box;
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 30);
    const int w = box.width(), h = box.height();
    // Five rows and a line between raised edges.
    EXPECT_EQ(h, 4 * menu.row_height() + Menu::kSeparatorRow + 2 * (Menu::kEdge + Menu::kPadding));
    const struct {
        int x, y;
        gfx::IntRect box;
    } cases[] = {
        {kWidth - 10, 30, {kWidth - 10 - w, 30, kWidth - 10, 30 + h}}, // to the left of the point
        {20, kHeight - 5, {20, kHeight - 5 - h, 20 + w, kHeight - 5}}, // above it
        {kWidth - 1, kHeight - 1, {kWidth - 1 - w, kHeight - 1 - h, kWidth - 1, kHeight - 1}},
        {-50, -80, {0, 0, w, h}}, // against the edges
        {kWidth / 2, 1 << 30, {kWidth / 2, kHeight - h, kWidth / 2 + w, kHeight}},
    };
    for (const auto& c : cases) {
        menu.open(form, fruit(), c.x, c.y, true);
        EXPECT_EQ(menu.levels()[0].box, c.box) << c.x << "," << c.y;
    }
    // A submenu opens beside its row, level with it; where the right has no
    // room, on the left.
    menu.open(form, fruit(), 20, 30, true);
    run("End Up Right");
    const gfx::IntRect row = menu.levels()[0].rows[3];
    gfx::IntRect sub = menu.levels()[1].box;
    EXPECT_EQ(sub.left, row.right + Menu::kPadding);
    EXPECT_EQ(sub.top + Menu::kEdge + Menu::kPadding, row.top);
    menu.open(form, fruit(), kWidth - w, 30, true);
    run("End Up Right");
    sub = menu.levels()[1].box;
    EXPECT_EQ(sub.right, menu.levels()[0].rows[3].left - Menu::kPadding);
}

TEST_F(MenuTest, AMenuTallerThanTheFormFoldsIntoColumnsThatLeftAndRightCross) {
    std::vector<MenuItem> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(item(Kind::Radio, "Language", i == 0));
    menu.open(form, many, 0, 0, true);
    const Menu::Level& level = menu.levels()[0];
    const int per_column = level.rows_per_column;
    ASSERT_GT(per_column, 5);
    ASSERT_LT(per_column, 40);
    EXPECT_LE(level.box.bottom, kHeight);
    for (const gfx::IntRect& r : level.rows)
        EXPECT_TRUE(level.box.contains(r)) << r.left << "," << r.top;
    // The first row of the second column stands beside the first.
    EXPECT_EQ(level.rows[std::size_t(per_column)].top, level.rows[0].top);
    EXPECT_EQ(level.rows[std::size_t(per_column)].left, level.rows[0].right);
    run("Down Right");
    EXPECT_EQ(state(), std::to_string(1 + per_column));
    run("Left Left");
    EXPECT_EQ(state(), "1");
    run("End");
    EXPECT_EQ(state(), "39");
}

TEST_F(MenuTest, TheHostAsksForTheMenuOnARightClickShiftF10OrTheMenuKey) {
    auto* panel = form.add<PictureBox>("Panel");
    panel->SetBorderStyle(0);
    panel->Move(10 * kTwipsPerPixel, 10 * kTwipsPerPixel, 100 * kTwipsPerPixel,
                50 * kTwipsPerPixel);
    SetKeyboardPointer(panel->hWnd(), {0, 0, 100, 50});
    std::vector<std::string> presses, asked;
    panel->MouseDown = [&](int button, int, double, double) {
        presses.push_back("down " + std::to_string(button));
    };
    panel->MouseUp = [&](int button, int, double, double) {
        presses.push_back("up " + std::to_string(button));
    };
    form.ContextMenu = [&](HWND control, int x, int y, bool by_keys) {
        asked.push_back(std::string(control == panel->hWnd() ? "panel" : "form") + " " +
                        std::to_string(x) + "," + std::to_string(y) + (by_keys ? " keys" : ""));
    };
    // A right click: the control it was pressed on has its press and its
    // release, and then the menu is asked for where the button came up.
    mouse(Event::Type::MouseDown, 20, 20, vbRightButton);
    mouse(Event::Type::MouseUp, 30, 25, vbRightButton);
    mouse(Event::Type::MouseDown, 200, 200, vbRightButton);
    mouse(Event::Type::MouseUp, 200, 201, vbRightButton);
    // Released beyond the window: no menu.
    mouse(Event::Type::MouseDown, 200, 200, vbRightButton);
    mouse(Event::Type::MouseUp, 200, kHeight + 5, vbRightButton);
    // The left button asks for nothing.
    mouse(Event::Type::MouseDown, 20, 20, vbLeftButton);
    mouse(Event::Type::MouseUp, 20, 20, vbLeftButton);
    // From the keys: the middle of the focus (the panel, the first that takes keys).
    key(Key::F10, vbShiftMask);
    key(Key::Menu);
    key(Key::F10); // F10 alone is not the menu's
    EXPECT_EQ(asked, (std::vector<std::string>{"panel 30,25", "form 200,201", "panel 60,35 keys",
                                               "panel 60,35 keys"}));
    EXPECT_EQ(presses, (std::vector<std::string>{"down 2", "up 2", "down 1", "up 1"}));
}

TEST_F(MenuTest, WhileOpenItTakesEveryEventAndThePressThatClosesItReachesNoControl) {
    auto* panel = form.add<PictureBox>("Panel");
    panel->SetBorderStyle(0);
    panel->Move(0, 0, kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
    SetKeyboardPointer(panel->hWnd(), {0, 0, kWidth, kHeight});
    std::vector<std::string> seen;
    panel->MouseMove = [&](int, int, double, double) { seen.push_back("move"); };
    panel->MouseDown = [&](int, int, double, double) { seen.push_back("down"); };
    panel->MouseUp = [&](int, int, double, double) { seen.push_back("up"); };
    menu.open(form, fruit(), 20, 20, false);
    mouse(Event::Type::MouseMove, 300, 250);
    key(Key::Right); // the panel's keyboard point would move
    key(Key::Return);
    mouse(Event::Type::MouseDown, 300, 250, vbLeftButton); // closes the menu
    EXPECT_FALSE(menu.is_open());
    EXPECT_EQ(form.popup(), nullptr);
    mouse(Event::Type::MouseUp, 300, 250, vbLeftButton);
    EXPECT_TRUE(seen.empty()) << seen.front();
    // Then the controls have the mouse again.
    mouse(Event::Type::MouseMove, 300, 251);
    mouse(Event::Type::MouseDown, 300, 251, vbLeftButton);
    mouse(Event::Type::MouseUp, 300, 251, vbLeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "down", "up"}));
}

TEST_F(MenuTest, ClosedItLeavesEveryPixelAsItWasAndOpenItPaintsOnlyItsBox) {
    auto* panel = form.add<PictureBox>("Panel");
    panel->SetBorderStyle(0);
    panel->Move(30 * kTwipsPerPixel, 40 * kTwipsPerPixel, 200 * kTwipsPerPixel,
                150 * kTwipsPerPixel);
    panel->SetBackColor(gfx::RGB(0, 128, 0));
    panel->Cls();
    auto* caption = form.add<Label>("Caption");
    caption->SetCaption("Under the menu");
    caption->SetForeColor(gfx::RGB(255, 255, 0));
    caption->Move(40 * kTwipsPerPixel, 200 * kTwipsPerPixel, 150 * kTwipsPerPixel,
                  20 * kTwipsPerPixel);
    const gfx::Bitmap before = form.framebuffer();

    menu.open(form, fruit(), 60, 60, false);
    run("over 0 3 over 1 1");
    host.present_if_changed();
    const gfx::Bitmap open = form.framebuffer();
    gfx::IntRect boxes = menu.levels()[0].box.united(menu.levels()[1].box);
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool in_menu =
                menu.levels()[0].box.contains(x, y) || menu.levels()[1].box.contains(x, y);
            if (!in_menu) {
                ASSERT_EQ(open.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            } else {
                inside += open.pixel(x, y) != before.pixel(x, y);
            }
        }
    EXPECT_GT(inside, boxes.width() * boxes.height() / 4);
    // The lit rows are the highlight's colour at their corners, the others the face's.
    const gfx::IntRect lit = menu.levels()[1].rows[1], plain = menu.levels()[1].rows[0];
    EXPECT_EQ(open.pixel(lit.left + 1, lit.top + 1), gfx::RGB(0, 120, 215));
    EXPECT_EQ(open.pixel(plain.left + 1, plain.top + 1), kButtonFaceColour);

    // What composing the whole window afresh gives, with the menu open.
    gfx::Bitmap afresh;
    form.compose(afresh);
    EXPECT_TRUE(afresh == open);

    menu.close();
    EXPECT_TRUE(form.framebuffer() == before);
}

TEST_F(MenuTest, AMarkShowsTheCheckedItemsAndAnArrowTheSubmenu) {
    menu.open(form, fruit(), 10, 10, false);
    run("over 0 3");
    const gfx::Bitmap& frame = form.framebuffer();
    // Dark pixels of a mark in the place before the text, or of the arrow after it.
    const auto dark_in = [&](const gfx::IntRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += frame.pixel(x, y) == kWindowTextColour;
        return n;
    };
    const auto mark_place = [&](int level, int row) {
        const gfx::IntRect& r = menu.levels()[std::size_t(level)].rows[std::size_t(row)];
        return gfx::IntRect{r.left, r.top, r.left + Menu::kCheckPlace, r.bottom};
    };
    const auto arrow_place = [&](int level, int row) {
        const gfx::IntRect& r = menu.levels()[std::size_t(level)].rows[std::size_t(row)];
        return gfx::IntRect{r.right - Menu::kArrowPlace, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(dark_in(mark_place(0, 0)), 0);  // Apple: none
    EXPECT_EQ(dark_in(mark_place(0, 1)), 21); // Banana: the check mark's 21 pixels
    EXPECT_EQ(dark_in(arrow_place(0, 4)), 0);
    EXPECT_EQ(dark_in(mark_place(1, 0)), 32); // Red: the radio group's dot
    EXPECT_EQ(dark_in(mark_place(1, 1)), 0);
    // Cherry is lit: its arrow is drawn in the highlight's text colour.
    const gfx::IntRect a = arrow_place(0, 3);
    int white = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x)
            white += frame.pixel(x, y) == gfx::RGB(255, 255, 255);
    EXPECT_EQ(white, 16);
}

// What a screen reader's backend hears.
struct Heard : AccessibilityListener {
    std::vector<AccessibleId> focus;
    int structure = 0;
    void focused(AccessibleId id) override { focus.push_back(id); }
    void structure_changed() override { ++structure; }
};

TEST_F(MenuTest, ScreenReadersFindAMenuWithItsItemsAndTheFocusOnTheLitOne) {
    Heard heard;
    AddAccessibilityListener(&heard);
    const auto parts = [&] {
        std::vector<AccessibleNode> out;
        for (const AccessibleNode& n : accessible_nodes(form))
            if (n.id >= kFirstPartId) out.push_back(n);
        return out;
    };
    EXPECT_TRUE(parts().empty());
    menu.open(form, fruit(), 20, 20, true);
    std::vector<AccessibleNode> nodes = parts();
    ASSERT_EQ(nodes.size(), 5u); // the menu and four items: the line is left out
    EXPECT_EQ(nodes[0].role, AccessibleRole::Menu);
    EXPECT_EQ(nodes[0].parent, kWindowNode);
    EXPECT_EQ(nodes[0].box, menu.levels()[0].box);
    const struct {
        const char* name;
        AccessibleRole role;
        bool checked, has_popup;
    } items[] = {{"Apple", AccessibleRole::MenuItem, false, false},
                 {"Banana", AccessibleRole::CheckMenuItem, true, false},
                 {"Cherry", AccessibleRole::MenuItem, false, true},
                 {"Date", AccessibleRole::MenuItem, false, false}};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const AccessibleNode& n = nodes[i + 1];
        EXPECT_EQ(n.name, items[i].name);
        EXPECT_EQ(n.role, items[i].role) << n.name;
        EXPECT_EQ(n.parent, nodes[0].id) << n.name;
        EXPECT_EQ(n.checked, items[i].checked) << n.name;
        EXPECT_EQ(n.has_popup, items[i].has_popup) << n.name;
        EXPECT_TRUE(n.focusable) << n.name;
        EXPECT_FALSE(n.expanded) << n.name;
    }
    // The focus is the lit item's, and follows it.
    EXPECT_EQ(accessible_focus(form), nodes[1].id);
    EXPECT_TRUE(nodes[1].focused);
    run("End Up");
    EXPECT_EQ(accessible_focus(form), nodes[3].id);
    // A submenu: a menu of its own under its item, which says it is expanded.
    run("Right");
    nodes = parts();
    ASSERT_EQ(nodes.size(), 5u + 4u);
    EXPECT_TRUE(nodes[3].expanded);
    EXPECT_EQ(nodes[5].role, AccessibleRole::Menu);
    EXPECT_EQ(nodes[5].parent, nodes[3].id);
    EXPECT_EQ(nodes[5].name, "Cherry");
    EXPECT_EQ(nodes[6].role, AccessibleRole::RadioMenuItem);
    EXPECT_TRUE(nodes[6].checked);
    EXPECT_FALSE(nodes[7].checked);
    EXPECT_EQ(accessible_focus(form), nodes[6].id);
    run("Escape");
    EXPECT_EQ(parts().size(), 5u);
    // Closed: the nodes go, and the focus is the control's again.
    heard.focus.clear();
    run("Escape");
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(accessible_focus(form), GetFocus());
    ASSERT_FALSE(heard.focus.empty());
    EXPECT_LT(heard.focus.back(), kFirstPartId);
    EXPECT_GE(heard.structure, 3); // opened, submenu opened and closed, closed
    RemoveAccessibilityListener(&heard);
}

TEST_F(MenuTest, MirroredForARightToLeftLanguageItOpensLeftwardsWithItsArrowAtTheLeft) {
    menu.set_right_to_left(true);
    menu.open(form, fruit(), 300, 30, true);
    const gfx::IntRect box = menu.levels()[0].box;
    EXPECT_EQ(box.right, 300); // its top right corner at the point
    EXPECT_EQ(box.top, 30);
    // Left goes into the submenu, which opens on the left of its row; Right comes out.
    run("End Up Left");
    ASSERT_EQ(menu.levels().size(), 2u);
    EXPECT_EQ(menu.levels()[1].box.right, menu.levels()[0].rows[3].left - Menu::kPadding);
    EXPECT_EQ(state(), "3 0");
    const gfx::Bitmap& frame = form.framebuffer();
    const auto dark_in = [&](const gfx::IntRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += frame.pixel(x, y) == kWindowTextColour || frame.pixel(x, y) == kWhite;
        return n;
    };
    const gfx::IntRect cherry = menu.levels()[0].rows[3], banana = menu.levels()[0].rows[1];
    // The arrow (16 pixels, white on the lit row) at the left, the check mark at the right.
    EXPECT_EQ(dark_in({cherry.left, cherry.top, cherry.left + Menu::kArrowPlace, cherry.bottom}),
              16);
    EXPECT_EQ(dark_in({banana.right - Menu::kCheckPlace, banana.top, banana.right, banana.bottom}),
              21);
    run("Right");
    EXPECT_EQ(state(), "3");
    menu.set_right_to_left(false);
}

TEST_F(MenuTest, ANoteBreaksItsParagraphsToItsWidthAndReadsFromTheRightWhenAskedTo) {
    Note note;
    note.set_font(Font{"Arial", 8.25, false});
    const std::string long_paragraph =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two";
    for (const bool rtl : {false, true}) {
        note.set_right_to_left(rtl);
        note.open(form, "Title", "Short.\n" + long_paragraph);
        const int inner = note.box().width() - 2 * Note::kMargin;
        ASSERT_GE(note.lines().size(), 4u) << rtl; // the title, Short., two lines or more
        EXPECT_TRUE(note.lines()[0].bold);
        for (const Note::Line& line : note.lines()) {
            EXPECT_LE(text::measure(Font{"Arial", 8.25, line.bold}, line.text).width, inner)
                << line.text;
            EXPECT_TRUE(note.box().contains(line.box)) << line.text;
            // A right-to-left line starts with the mark that says so.
            EXPECT_EQ(line.text.starts_with("\u200F"), rtl) << line.text;
        }
        // Right to left, the words stand against the note's right margin.
        const gfx::Bitmap& frame = form.framebuffer();
        const gfx::IntRect short_line = note.lines()[1].box;
        int first = -1, last = -1;
        for (int x = short_line.left; x < short_line.right; ++x)
            for (int y = short_line.top; y < short_line.bottom; ++y)
                if (frame.pixel(x, y) != kButtonFaceColour) {
                    if (first < 0) first = x;
                    last = x;
                }
        if (rtl)
            EXPECT_GT(first, short_line.left + inner / 2);
        else
            EXPECT_LT(last, short_line.left + inner / 2);
        note.close();
    }
}

TEST_F(MenuTest, AMenuWithoutItemsOrWithOddItemsHarmsNothing) {
    menu.open(form, {}, 10, 10, true);
    run("Down Up Home End Right Left Return type a");
    EXPECT_EQ(state(), "-");
    menu.open(form, {item(Kind::Separator, ""), item(Kind::Separator, "")}, 10, 10, true);
    run("Down Up Return Space type x");
    EXPECT_EQ(state(), "-");
    MenuItem empty_submenu = item(Kind::Submenu, "Nothing");
    menu.open(form, {empty_submenu, item(Kind::Command, "")}, 10, 10, true);
    run("Right Return Down Return");
    EXPECT_EQ(state(), "closed +");
    // A menu destroyed while open leaves the form without it.
    {
        Menu short_lived;
        short_lived.open(form, fruit(), 10, 10, true);
        EXPECT_EQ(form.popup(), &short_lived);
    }
    EXPECT_EQ(form.popup(), nullptr);
    // A second menu put up over the first puts the first away.
    Menu other;
    menu.open(form, fruit(), 10, 10, true);
    other.open(form, fruit(), 50, 50, true);
    EXPECT_FALSE(menu.is_open());
    EXPECT_EQ(form.popup(), &other);
}

} // namespace

// When the keyboard leaves the window (another window or the page around the
// canvas takes it), what is shown over it goes, choosing nothing, and the
// window is left as the same keys leave it with nothing shown: the keys go
// back to the first control and no focus mark is drawn.
TEST_F(MenuTest, WhenTheKeyboardLeavesTheWindowTheMenuOrNoteClosesAndNothingIsChosen) {
    auto* first = form.add<HScrollBar>("First");
    first->Move(40 * kTwipsPerPixel, 40 * kTwipsPerPixel, 200 * kTwipsPerPixel,
                17 * kTwipsPerPixel);
    auto* second = form.add<HScrollBar>("Second");
    second->Move(40 * kTwipsPerPixel, 90 * kTwipsPerPixel, 200 * kTwipsPerPixel,
                 17 * kTwipsPerPixel);
    Note note;
    note.set_font(Font{"Arial", 8.25, false});
    auto focus_out = [&] {
        Event out;
        out.type = Event::Type::FocusOut;
        post(out);
        host.present_if_changed();
    };
    // Without a popup: Tab to the second bar, then the keyboard leaves.
    key(Key::Tab);
    host.present_if_changed();
    const gfx::Bitmap marked = form.framebuffer();
    focus_out();
    const gfx::Bitmap left = form.framebuffer();
    ASSERT_EQ(GetFocus(), first->hWnd());

    struct Case {
        const char* name;
        const char* steps; // for the menu; nullptr: a note is shown instead
    };
    const Case cases[] = {
        {"menu open", ""},
        {"an item lit", "Down"},
        {"submenu open", "over 0 3 over 1 1"},
        {"note shown", nullptr},
    };
    for (const Case& c : cases) {
        chosen.clear();
        key(Key::Tab);
        host.present_if_changed();
        ASSERT_TRUE(form.framebuffer() == marked) << c.name;
        if (c.steps) {
            menu.open(form, fruit(), 60, 60, false);
            run(c.steps);
        } else {
            note.open(form, "Title", "A note over the bars.");
        }
        host.present_if_changed();
        ASSERT_NE(form.popup(), nullptr) << c.name;
        ASSERT_FALSE(form.framebuffer() == marked) << c.name;

        focus_out();
        EXPECT_EQ(form.popup(), nullptr) << c.name;
        EXPECT_FALSE(menu.is_open()) << c.name;
        EXPECT_FALSE(note.is_open()) << c.name;
        EXPECT_TRUE(chosen.empty()) << c.name << ": " << chosen.front();
        EXPECT_TRUE(form.framebuffer() == left) << c.name;
        EXPECT_EQ(GetFocus(), first->hWnd()) << c.name;
        // The next key is the window's, not a popup's: it chooses nothing.
        key(Key::Return);
        EXPECT_TRUE(chosen.empty()) << c.name;
        focus_out();
    }
}
