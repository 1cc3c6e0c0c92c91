// What the MIDI stream plays its events on: a synthesiser that takes short
// messages and renders stereo 16-bit frames at its own rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::midi {

class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    virtual uint32_t GetRate() const = 0;
    // Back to the state after creation: programs, controllers, no voices.
    virtual void Reset() = 0;
    // A short message: status | data1 << 8 | data2 << 16.
    virtual void Send(uint32_t message) = 0;
    // Releases every sounding note on every channel.
    virtual void AllNotesOff() = 0;
    // Writes `frames` interleaved stereo frames.
    virtual void Render(int16_t* stereo, size_t frames) = 0;
};

// Makes a synthesiser at `rate`; null when none can be made.
using MidiSynthFactory = std::function<std::unique_ptr<MidiSynth>(uint32_t rate)>;

}  // namespace platform::midi
