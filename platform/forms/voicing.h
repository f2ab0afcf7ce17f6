#pragma once
// Voicing: the window says its announcements aloud by itself, for a pupil
// who reads slowly or sees poorly and runs no screen reader. It speaks what
// a screen reader hears (accessible.h): each announcement when it is due, and
// when the focus moves, what the focused part is and its keys. Off until
// switched on; a new utterance cuts off the one still being spoken, and
// nothing is said while a screen reader runs, so that the two never talk at
// once.
//
// The speech is the platform's own, behind Voice, made the first time
// Voicing is switched on: until then nothing of it is loaded.

#include <functional>
#include <memory>
#include <string>

namespace forms {

class Voice {
  public:
    virtual ~Voice() = default;
    // Says `text` in `language` (a BCP 47 tag; empty: the voice's own),
    // cutting off whatever it is still saying.
    virtual void speak(const std::string& text, const std::string& language) = 0;
    // Stops at once.
    virtual void stop() = 0;
};

// How a backend makes its voice (nullptr when the system has none: Voicing
// then stays silent) and says whether a screen reader runs. Either may be
// left unset.
struct VoiceMaker {
    std::function<std::unique_ptr<Voice>()> make;
    std::function<bool()> screen_reader_running;
};
void SetVoiceMaker(VoiceMaker maker);

// The switch.
bool VoicingOn();
void SetVoicing(bool on);
void ToggleVoicing();
// Called when the switch moves, for a menu's or a page's mark of it.
void SetVoicingChanged(std::function<void(bool on)> changed);

} // namespace forms
