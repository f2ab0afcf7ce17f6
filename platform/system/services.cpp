// The services in force: whatever main() or a test installed, else fixed
// neutral answers, so nothing depends on the machine it runs on unless main() asks.

#include "platform/system/services.h"

namespace sys {

namespace {
Services* g_installed = nullptr;

// January, the English names and a full stop.
class Neutral : public Services {
  public:
    int current_month() override { return 1; }
    std::string month_name(int m) override { return month_names::english(m); }
    std::string decimal_separator() override { return "."; }
};

Services& neutral() {
    static Neutral fixed;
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
