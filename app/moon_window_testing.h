#pragma once
// The window's controls for the tests, the fuzzer and the benchmarks, which
// drive and read them as a pupil's mouse and eyes would. The program itself
// reaches them only from inside the window.

#include "app/moon_window.h"

namespace kestavar {

inline const MoonWindowControls& controls_of(const MoonWindow& window) {
    return window.m_controls;
}

} // namespace kestavar
