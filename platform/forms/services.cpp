// The services in force: whatever main() or a test installed, else fixed
// neutral answers, so the toolkit never depends on the machine it runs on.

#include "platform/forms/services.h"

namespace forms {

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

} // namespace forms
