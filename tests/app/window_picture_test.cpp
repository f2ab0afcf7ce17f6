// "Save picture" in the window's menu: the window's own pixels as a PNG file
// in the pictures folder, named with the phase, never over another file, and
// a note that says where it went or why it did not.

#include "app/window_picture.h"

#include "app_fixture.h"
#include "tests/png_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestavar::testing {
namespace {

std::string g_folder;
std::string the_folder() {
    return g_folder;
}

class WindowPictureTest : public WindowTest {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kestavar-pictures-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        g_folder = dir.string();
        set_pictures_folder(the_folder);
    }
    void TearDown() override {
        set_pictures_folder(nullptr);
        std::filesystem::remove_all(dir);
        WindowTest::TearDown();
    }
    // Chooses "Save picture" as the menu does: its item's chosen, once the menu has closed.
    void choose_save() {
        for (const forms::MenuItem& item : window->menu().items())
            if (item.text == "Save picture") {
                ASSERT_TRUE(item.chosen);
                item.chosen();
                return;
            }
        FAIL() << "no Save picture in the menu";
    }
    std::filesystem::path dir;
};

TEST_F(WindowPictureTest, ThePictureIsTheWindowsPixelsNamedWithThePhase) {
    start();
    set_phase(100);
    press_on_map(100, 45);
    move_on_map(100, 45);
    const gfx::Bitmap shown = window->framebuffer();
    choose_save();
    const std::filesystem::path file = dir / "Kestavar phase 100.png";
    const auto picture = png_file::read(file.string());
    ASSERT_TRUE(picture.has_value()) << file;
    EXPECT_TRUE(picture->pixels == shown) << "the saved picture is the window, pixel for pixel";
    EXPECT_TRUE(picture->alpha.empty());
    // The note says where; put away, the window is as it was.
    ASSERT_TRUE(window->menu().note().is_open());
    EXPECT_NE(window->menu().note().text().find(file.string()), std::string::npos)
        << window->menu().note().text();
    window->menu().note().close();
    EXPECT_TRUE(window->framebuffer() == shown);
}

TEST_F(WindowPictureTest, ASecondPictureOfThePhaseTakesANameOfItsOwn) {
    start();
    { std::ofstream(dir / "Kestavar phase 29.png") << "a teacher's own file"; }
    choose_save();
    window->menu().note().close();
    choose_save();
    window->menu().note().close();
    std::ifstream kept(dir / "Kestavar phase 29.png");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "a teacher's own file");
    EXPECT_TRUE(png_file::read((dir / "Kestavar phase 29 (2).png").string()).has_value());
    EXPECT_TRUE(png_file::read((dir / "Kestavar phase 29 (3).png").string()).has_value());
}

TEST_F(WindowPictureTest, NoFolderOrOneThatCannotBeWrittenSaysSoAndChangesNothing) {
    start();
    const gfx::Bitmap shown = window->framebuffer();
    g_folder = "";
    choose_save();
    EXPECT_EQ(window->menu().note().text(), "There is no folder to save the picture in.");
    window->menu().note().close();
    g_folder = (dir / "no such folder").string();
    choose_save();
    EXPECT_NE(window->menu().note().text().find("could not be saved in"), std::string::npos);
    window->menu().note().close();
    EXPECT_TRUE(window->framebuffer() == shown);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// The screen is given only what changed since its last frame. Saving the
// picture must not take the menu's going from it: the window's pixels where
// the menu lay reach the screen as they do after any other item's note.
TEST_F(WindowPictureTest, AfterTheMenuAndItsNoteTheScreenShowsTheWindowAsItIs) {
    using forms::Event;
    namespace Key = forms::Key;
    const auto key = [this](int k) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = k;
        host->post(e);
        host->do_events();
    };
    struct Case {
        const char* item;
        std::vector<int> keys; // from the menu opened by its key, Language first
    };
    const Case cases[] = {
        {"Save picture", {Key::Down, Key::Down}},
        {"Keys", {Key::End, Key::Up}},
        {"About", {Key::End}},
    };
    for (const Case& c : cases) {
        start();
        host->present_now();
        key(Key::Menu);
        ASSERT_TRUE(window->menu().menu().is_open()) << c.item;
        for (const int k : c.keys) key(k);
        key(Key::Return);
        ASSERT_TRUE(window->menu().note().is_open()) << c.item;
        key(Key::Escape);
        ASSERT_FALSE(window->menu().note().is_open()) << c.item;
        gfx::Bitmap whole(965, 611);
        window->compose(whole);
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += backend.screen().pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0) << "after " << c.item << "'s note the screen still shows the menu";
        host.reset();
        window.reset();
    }
}

} // namespace
} // namespace kestavar::testing
