#pragma once
// What a window system gives the toolkit: OS input, a screen, a clock.

#include "platform/gfx/bitmap.h"

#include <cstdint>

namespace forms {

class Host;

// What a backend gives the toolkit: a way to pull waiting OS input into the
// queue and to put a composed frame on screen.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual void pump_os_events(Host& host) = 0; // post() whatever is waiting
    // Shows the frame now; only `dirty` (client pixels) changed since the last call.
    virtual void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) = 0;
    virtual std::uint64_t now_ms() = 0;
    // Called as a Refresh begins, before its area is presented. A backend whose
    // screen shows only what it is given between handlers (a web page) shows
    // the frame so far here when an earlier Refresh is still waiting to be seen.
    virtual void before_refresh() {}
};

} // namespace forms
