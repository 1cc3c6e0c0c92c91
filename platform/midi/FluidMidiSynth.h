// The MIDI synthesiser on FluidSynth, used as a synthesiser only: no audio
// driver and no file player; the stream hands it its events and pulls its
// samples. Its log goes to the diagnostics when ZEL_DEBUG is set.
#pragma once

#include <memory>
#include <string>

#include "midi/MidiSynth.h"

namespace platform::midi {

// Rates outside 8000 to 96000 have no synthesiser.
constexpr uint32_t kMinSynthRate = 8000;
constexpr uint32_t kMaxSynthRate = 96000;

// Null when the rate is out of range or the soundfont does not load.
std::unique_ptr<MidiSynth> CreateFluidMidiSynth(uint32_t rate, const std::string& soundFont);

}  // namespace platform::midi
