#pragma once
// The table of windowed controls by handle (window_calls.cpp), for the
// controls that enter and leave it.

#include "platform/forms/control.h"

namespace forms::detail {

// A new handle for a windowed control; handles are never reused.
HWND register_window(Control* c);
// The window is gone: its handle names nothing, and a capture it held ends.
void forget_window(HWND hwnd);
// A window that hides or is disabled gives up the capture if it holds it.
void release_capture_of(HWND hwnd);

} // namespace forms::detail
