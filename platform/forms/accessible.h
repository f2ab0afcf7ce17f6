#pragma once
// The window in words, for assistive technology. The program gives a control
// a name and a line of text (a slider's value in words, what a picture shows
// at the keyboard's point) and announces what has changed; a backend with an
// interface to screen readers (the page's ARIA; AT-SPI or UI Automation on a
// desktop) listens and hands the words on. The toolkit makes no words itself.

#include "platform/forms/control.h"

#include <string>

namespace forms {

// When an announcement is said.
enum class Announcement {
    // One of a run of changes (a dragged slider, a moving point): only the
    // last of the run is said, once the changes pause.
    WhenSettled,
    // The outcome of one action: said as soon as the screen reader may.
    Now,
};

// A control's words; empty until the program sets them, and for a handle
// that names no control.
void SetAccessibleName(HWND control, std::string name);
void SetAccessibleText(HWND control, std::string text);
const std::string& AccessibleName(HWND control);
const std::string& AccessibleText(HWND control);

// How to work a control from the keyboard, in the program's words, for the
// description a screen reader reads after the control's own words.
void SetAccessibleHelp(HWND control, std::string help);
const std::string& AccessibleHelp(HWND control);

// The language of every word the program hands over, as a BCP 47 tag ("de",
// "zh-Hant"), so that a screen reader picks its voice; empty: the system's.
void SetAccessibleLanguage(std::string language);
const std::string& AccessibleLanguage();

// Says `text` to whoever listens, politely: it never interrupts the pupil.
void Announce(const std::string& text, Announcement when);

// What a backend with a screen reader's interface hears.
class AccessibilityListener {
  public:
    virtual ~AccessibilityListener() = default;
    virtual void described(HWND control) { (void)control; } // its name or text was set
    virtual void announced(const std::string& text, Announcement when) {
        (void)text;
        (void)when;
    }
    virtual void focused(HWND control) { (void)control; } // the keyboard focus moved to it
};

// Installs the one listener (not owned); nullptr: nobody listens.
void SetAccessibilityListener(AccessibilityListener* listener);
AccessibilityListener* accessibility_listener();

} // namespace forms
