#pragma once
// What only tests ask of the event loop.

#include "platform/forms/event.h"

#include <functional>

namespace forms {

struct HostTesting {
    // Calls `after` with every event the loop has handled, before it takes the
    // next: a test makes the program busy there, as a slow machine may be
    // right after a press. An empty function ends it.
    static void after_each_event(std::function<void(const Event&)> after);
};

} // namespace forms
