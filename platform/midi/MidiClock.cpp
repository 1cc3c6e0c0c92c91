/*
 * Converts MIDI ticks to whole output samples, keeping the fraction that is left over.
 */
#include "midi/MidiClock.h"

namespace platform::midi {

using Wide = unsigned __int128;

void MidiClock::SetRate(uint32_t rate) {
    if (rate) m_rate = rate;
}

void MidiClock::SetDivision(uint32_t division) {
    if (division == 0) return;
    m_division = division;
    m_remainder = 0;
}

void MidiClock::SetTempo(uint32_t tempo) {
    if (tempo) m_tempo = tempo;
}

// One tick at the defaults lasts 114.84375 samples: the first call returns 114, and the carried
// fraction makes the second return 115.
uint64_t MidiClock::Advance(uint32_t ticks) {
    Wide numerator = Wide(ticks) * m_tempo * m_rate + m_remainder;
    Wide denominator = Wide(m_division) * 1000000;
    m_remainder = numerator % denominator;
    return uint64_t(numerator / denominator);
}

void MidiClock::Reset() {
    m_tempo = kDefaultTempo;
    m_remainder = 0;
}

}  // namespace platform::midi
