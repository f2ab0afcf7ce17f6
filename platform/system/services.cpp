// The services in force: whatever main() or a test installed, else fixed
// neutral answers, so nothing depends on the machine it runs on unless main() asks.

#include "platform/system/services.h"

namespace sys {

namespace {
Services* g_installed = nullptr;

Services& neutral() {
    static FixedServices fixed;
    return fixed;
}
} // namespace

Services& services() {
    return g_installed ? *g_installed : neutral();
}

void set_services(Services* s) {
    g_installed = s;
}

} // namespace sys
