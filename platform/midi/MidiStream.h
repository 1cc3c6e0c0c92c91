// For tests: the synthesiser that MIDI streams are played on. A factory set
// here is used by every stream opened from then on (null: FluidSynth with
// the soundfont found again).
#pragma once

#include "midi/MidiSynth.h"

namespace platform::midi {

void SetSynthFactoryForTests(MidiSynthFactory factory);

}  // namespace platform::midi
