#pragma once
// Whether the user's desktop has a screen reader (or another assistive
// technology) listening: the window joins the accessibility bus only then.

namespace desktop {

// Asks the session bus's accessibility service (org.a11y.Bus) whether
// assistive technology is on (its org.a11y.Status IsEnabled or
// ScreenReaderEnabled). False without a session bus, without the service
// (it is not started for the question), or when NO_AT_BRIDGE=1 is set.
bool assistive_technology_on();

// Whether a screen reader says it runs (ScreenReaderEnabled alone), asked
// each time: Voicing keeps quiet meanwhile.
bool screen_reader_on();

} // namespace desktop
