/*
 * Converts ticks to milliseconds by adding the time since the last tempo change to the time stored
 * for that change.
 */
#include "sound/TQMidiTempo.h"

namespace {

using Wide = unsigned __int128;

uint64_t Saturate(Wide value) { return value > UINT64_MAX ? UINT64_MAX : uint64_t(value); }

}  // namespace

TQMidiTempo::TQMidiTempo(uint16_t division) : m_division(division ? division : 1) {}

void TQMidiTempo::Reset() {
    m_tempo = kDefaultTempo;
    m_changeTick = 0;
    m_changeMs = 0;
}

void TQMidiTempo::Change(uint64_t tick, uint32_t tempo) {
    if (tempo == 0) return;
    // Must come first: it still needs the old tempo and tick.
    m_changeMs = TimeAt(tick);
    m_changeTick = tick > m_changeTick ? tick : m_changeTick;
    m_tempo = tempo;
}

uint64_t TQMidiTempo::TimeAt(uint64_t tick) const {
    uint64_t ticks = tick > m_changeTick ? tick - m_changeTick : 0;
    // At division 480 and tempo 500000, 960 ticks give 960 * 500000 / 480000 = 1000 ms.
    Wide segment = Wide(ticks) * m_tempo / (Wide(m_division) * 1000);
    return Saturate(Wide(m_changeMs) + segment);
}

uint64_t TQMidiTempo::GetTicksIn60Ms() const { return uint64_t(m_division) * 60000 / m_tempo; }
