#pragma once
// Voicing's voice on Windows: SAPI's ISpVoice, for forms::SetVoiceMaker.

#include "platform/forms/voicing.h"

namespace win32 {

// Makes the voice the first time Voicing speaks (COM and SAPI are loaded
// only then); keeps quiet while Windows says a screen reader runs.
forms::VoiceMaker sapi_voice();

} // namespace win32
