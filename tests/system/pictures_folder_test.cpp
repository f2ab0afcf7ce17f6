// Where Save picture writes: the desktop's pictures folder as user-dirs.dirs
// names it, else ~/Pictures, else the home folder.

#include "platform/system/pictures_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A value counts only if its line starts with the key, it is closed in double quotes, and it is
// absolute once $HOME is replaced; otherwise the result is empty. With home /home/pupil,
// "$HOME/Bilder" gives /home/pupil/Bilder.
TEST(PicturesFolder, TheUserDirsLineWithTheHomePutIn) {
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/pupil/Pictures"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/pupil/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/school/pictures\"", "/srv/school/pictures"},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/pupil"},
        {"XDG_PICTURES_DIR=\"relative/pictures\"", ""},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures", ""},
        {"  XDG_PICTURES_DIR=\"$HOME/Pictures\"", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::pictures_dir_in(c.text, "/home/pupil"), c.folder) << c.text;
}

// The steps build on each other: every folder or file added moves the answer one choice up, so
// their order matters.
TEST(PicturesFolder, TakesTheNamedFolderElseItsOwnElseTheHome) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / "kestavar-pictures-home";
    // Leftovers of an interrupted run would include Pictures and spoil the first expectation,
    // which needs a bare home.
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    setenv("HOME", home.c_str(), 1);
    // If set, this variable could point the lookup away from the .config folder made above.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(sys::pictures_folder(), home.string());
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(sys::pictures_folder(), (home / "Pictures").string());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next call.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(sys::pictures_folder(), (home / "Pictures").string()); // named, but not there
    fs::create_directories(home / "Bilder");
    EXPECT_EQ(sys::pictures_folder(), (home / "Bilder").string());
    setenv("HOME", "not/absolute", 1);
    EXPECT_EQ(sys::pictures_folder(), "");
    fs::remove_all(home);
}

} // namespace
