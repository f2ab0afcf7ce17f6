// Hands the toolkit the program's fonts before a test program's first test, as
// the program's own main does before it makes the window.

#include "app/fonts.h"

#include <gtest/gtest.h>

namespace {

class ProgramFonts : public ::testing::Environment {
  public:
    void SetUp() override { kestavar::hand_fonts_to_toolkit(); }
};

::testing::Environment* const kProgramFonts =
    ::testing::AddGlobalTestEnvironment(new ProgramFonts);

} // namespace
