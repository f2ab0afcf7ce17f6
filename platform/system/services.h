#pragma once
// What the program asks of the system beyond the window: the clock and the
// user's locale. One small interface so tests can inject their own answers;
// make_system_services() (system_services.h) answers from the machine.

#include "platform/system/month_names.h"

#include <memory>
#include <string>

namespace sys {

class Services {
  public:
    virtual ~Services() = default;
    virtual int current_month() = 0;                 // 1..12, of the current local date
    virtual std::string month_name(int month) = 0;   // full, standalone form, UTF-8 ("Январь")
    virtual std::string decimal_separator() = 0;     // UTF-8, usually "." or ","
};

// The services in force: those last installed, else fixed neutral answers
// (January, English names, "."). main() installs the system's own
// (platform/system); tests install their own.
Services& services();
// Installs `s` (not owned); nullptr restores the neutral answers.
void set_services(Services* s);

} // namespace sys
