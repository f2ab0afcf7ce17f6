#pragma once
// Voicing's voice on Linux (speech-dispatcher), for forms::SetVoiceMaker.

#include "platform/forms/voicing.h"

namespace desktop {

// Makes the voice the first time Voicing speaks; keeps quiet while a screen
// reader says it runs (assistive.h).
forms::VoiceMaker speech_dispatcher_voice();

} // namespace desktop
