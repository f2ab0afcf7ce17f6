#pragma once
// Runs a form in a native Windows window, and answers the clock and locale
// questions from Windows itself.

#include "platform/forms/form.h"
#include "platform/system/services.h"

#include <memory>

namespace win32 {

// Opens the form's window (caption, close button only, a fixed border, the
// client area at the form's size, centred on the work area of its screen),
// runs its Load event while the window is still hidden, shows it and handles
// input until the window is closed. Returns the process exit status: 0 once
// the window has been closed; 1, after a message box that says why, when the
// window cannot be created.
int run(forms::Form& form);

// The current month from the local clock (GetLocalTime, a Gregorian date),
// the Gregorian calendar's month names in the user's language (nominative,
// CAL_SMONTHNAME1..12 of CAL_GREGORIAN, by month_lookup.h, shown by the
// shared month-name rule) and decimal separator (LOCALE_SDECIMAL).
std::unique_ptr<sys::Services> make_services();

} // namespace win32
