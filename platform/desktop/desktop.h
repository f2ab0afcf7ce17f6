#pragma once
// Runs a form in a real window on the user's screen.

#include "platform/forms/form.h"

namespace desktop {

// Opens the form's window (fixed size, close button only, centred), runs its
// Load event while the window is still hidden, shows it and handles input
// until the window is closed. Returns the process exit status: 0 once the
// window has been closed, non-zero (after one sentence on stderr) when no
// graphical display could be opened.
int run(forms::Form& form);

} // namespace desktop
