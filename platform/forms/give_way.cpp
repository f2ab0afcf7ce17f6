// A window system that shows each frame as it is presented and queues input
// while the program runs has nothing to do where a handler gives way (the web
// page has its own, platform/web/web.cpp).

#include "platform/forms/backend.h"

namespace forms {

void give_way_before_yield() {}
void give_way_before_refresh() {}

} // namespace forms
