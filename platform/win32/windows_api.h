#pragma once
// windows.h as every file of the Windows backend reads it: without the min and
// max macros, which would rewrite std::min and std::max, and without the parts
// of the API the backend never uses. Include it after every header of ours:
// its macros (RGB, TRUE, RGN_AND, ...) would rewrite the drawing layer's names.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
