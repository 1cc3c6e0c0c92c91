// The tempo map as it is read: the tempo in force, and the tick and time of
// the change that set it. Times are whole milliseconds, rounded down per
// tempo segment; all arithmetic is 64-bit or wider, so that long files and
// slow tempos do not overflow.
#pragma once

#include <cstdint>

class TQMidiTempo {
public:
    // The tempo before any tempo event: 120 quarter notes a minute.
    static constexpr uint32_t kDefaultTempo = 500000;

    // `division`: ticks per quarter note, not 0.
    explicit TQMidiTempo(uint16_t division);

    void Reset();
    // Takes the tempo in force from `tick` on; a tempo of 0 is ignored.
    void Change(uint64_t tick, uint32_t tempo);

    // Milliseconds from the start to `tick` (not before the last change).
    uint64_t TimeAt(uint64_t tick) const;
    uint32_t GetTempo() const { return m_tempo; }
    // Ticks in 60 milliseconds at the tempo in force.
    uint64_t GetTicksIn60Ms() const;

private:
    uint16_t m_division;
    uint32_t m_tempo = kDefaultTempo;
    uint64_t m_changeTick = 0;
    uint64_t m_changeMs = 0;
};
