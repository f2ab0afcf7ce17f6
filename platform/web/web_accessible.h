#pragma once
// The page's elements for screen readers and the keyboard, beside the canvas:
// one for each control in the Tab order, kept in step with the program's
// words (platform/forms/accessible.h), and a polite status region that says
// what the program announces.

#include "platform/forms/form.h"

namespace web {

// Listens to the program's words from now on.
void start_accessibility(forms::Form& form);
// Lays out every element and gives it its words, once the form has loaded.
void describe_every_control();

} // namespace web
