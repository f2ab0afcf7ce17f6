// The TrueType reader and rasteriser, compiled on its own.
//
// In a web page each of its steps stays a function of its own: the browser
// compiles a function that runs often a second time, for speed, and a step
// is far cheaper to compile than the whole rasteriser inlined into one.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop
