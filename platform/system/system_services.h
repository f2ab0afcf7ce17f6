#pragma once
// The real clock and the user's locale, behind the toolkit's Services interface.
// main() installs them with sys::set_services(); the core never sees POSIX.

#include "platform/system/services.h"

#include <ctime>
#include <memory>

// Services that read the local clock and the locale named by the environment
// (LC_ALL, LC_TIME, LC_NUMERIC, LANG) at the moment of each question. The
// process's global locale is never changed. A locale that is not installed
// answers as the "C" locale does.
std::unique_ptr<sys::Services> make_system_services();

// The month (1..12) of `when` on the local clock (the time zone TZ names): a
// Gregorian date's month, whatever calendar the locale keeps. 1 when the time
// cannot be read.
int local_month(std::time_t when);
