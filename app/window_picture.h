#pragma once
// "Save picture", for a worksheet: the window's own pixels as a PNG file in
// the user's pictures folder, named with the phase. The folder is the
// platform's to say (the program's main hands its finder over); the name is
// the program's: "Kestavar phase 100.png", "Kestavar phase 100 (2).png" when
// that is taken, so nothing is ever written over.

#include "platform/gfx/bitmap.h"

#include <string>

namespace kestavar {

// Where a platform keeps a user's pictures; empty when it has none.
using PicturesFolder = std::string (*)();
void set_pictures_folder(PicturesFolder folder);

// What became of a picture: the file's path, or the folder it could not go to.
struct SavedPicture {
    bool saved = false;
    std::string path;   // the file written
    std::string folder; // where it was to go
};

// Writes `frame` (every pixel as it is, opaque) as a PNG file into the
// pictures folder; never overwrites a file.
SavedPicture save_window_picture(const gfx::Bitmap& frame, int phase);

// The PNG file's bytes of `frame`; empty for an empty frame.
std::string png_of(const gfx::Bitmap& frame);

} // namespace kestavar
