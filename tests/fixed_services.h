#pragma once
// Fixed answers for the clock and the locale, which a test, the fuzzer, the
// soak run or a benchmark installs (sys::set_services) and changes as it goes.

#include "platform/system/month_names.h"
#include "platform/system/services.h"

#include <string>

namespace sys {

class FixedServices : public Services {
  public:
    FixedServices() {
        for (int m = 1; m <= 12; ++m)
            names[m - 1] = month_names::english(m);
    }
    int month = 1;
    std::string separator = ".";
    std::string names[12];
    int current_month() override { return month; }
    std::string month_name(int m) override { return (m >= 1 && m <= 12) ? names[m - 1] : ""; }
    std::string decimal_separator() override { return separator; }
};

} // namespace sys
