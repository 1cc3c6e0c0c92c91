// Turns the stream's tick deltas into sample counts at the output rate:
// samples = ticks x tempo x rate / (division x 1000000), in 128-bit
// arithmetic, carrying the remainder from one delta to the next so that a
// long piece does not drift.
#pragma once

#include <cstdint>

namespace platform::midi {

class MidiClock {
public:
    static constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
    static constexpr uint32_t kDefaultDivision = 96;   // ticks per quarter note

    void SetRate(uint32_t rate);
    // Starts the remainder afresh: it is a fraction in units of the division.
    void SetDivision(uint32_t division);
    void SetTempo(uint32_t tempo);
    uint32_t GetDivision() const { return m_division; }
    uint32_t GetTempo() const { return m_tempo; }

    // The samples that `ticks` last from here.
    uint64_t Advance(uint32_t ticks);
    void Reset();

private:
    uint32_t m_rate = 22050;
    uint32_t m_division = kDefaultDivision;
    uint32_t m_tempo = kDefaultTempo;
    unsigned __int128 m_remainder = 0;
};

}  // namespace platform::midi
