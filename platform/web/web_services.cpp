// The browser's clock and language behind the toolkit's Services interface.
// Month names pass through the same rule as on every other system.

#include "platform/system/month_names.h"
#include "platform/web/web.h"

#include <string>

extern "C" {
int kestavar_month();
void kestavar_month_name(int month, char* out, int size);
void kestavar_decimal_separator(char* out, int size);
}

namespace web {
namespace {

constexpr int kTextSize = 256;

class BrowserServices final : public sys::Services {
  public:
    int current_month() override {
        const int month = kestavar_month();
        return month >= 1 && month <= 12 ? month : 1;
    }

    std::string month_name(int month) override {
        if (month < 1 || month > 12) return {};
        char raw[kTextSize] = {};
        kestavar_month_name(month, raw, kTextSize);
        return month_names::shown(month, raw);
    }

    std::string decimal_separator() override {
        char raw[kTextSize] = {};
        kestavar_decimal_separator(raw, kTextSize);
        return raw[0] != '\0' ? std::string(raw) : std::string(".");
    }
};

} // namespace

std::unique_ptr<sys::Services> make_browser_services() {
    return std::make_unique<BrowserServices>();
}

} // namespace web
