#pragma once
// The program's fonts. The toolkit knows no font of its own: every program
// that makes a window (and every test, benchmark and fuzzer that draws text)
// hands these over first, before the window is made.

namespace kestavar {

// Gives the toolkit the fonts the window's labels are set in: "Arial" is
// Liberation Sans, metric-compatible with it, and "Arial Black" is Roboto
// Black, a heavy sans with Cyrillic. Any other name gets "Arial".
void hand_fonts_to_toolkit();

} // namespace kestavar
