// One event read from a track of a standard MIDI file. Only what the stream
// needs is kept: the bodies of system-exclusive and meta events are skipped,
// except the value of a well-formed tempo event.
#pragma once

#include <cstdint>

struct TQMidiEvent {
    static constexpr uint8_t kSysEx = 0xF0;
    static constexpr uint8_t kSysExEscape = 0xF7;
    static constexpr uint8_t kMeta = 0xFF;
    static constexpr uint8_t kMetaEndOfTrack = 0x2F;
    static constexpr uint8_t kMetaTempo = 0x51;

    uint64_t tick = 0;  // absolute, from the start of the track
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t metaType = 0;
    // Microseconds per quarter note for a tempo event of exactly 3 bytes
    // and not 0; 0 otherwise (such an event changes nothing).
    uint32_t tempo = 0;

    bool IsChannelMessage() const { return status >= 0x80 && status < 0xF0; }
    bool IsProgramChange() const { return (status & 0xF0) == 0xC0; }
    bool IsEndOfTrack() const { return status == kMeta && metaType == kMetaEndOfTrack; }
    bool IsTempo() const { return status == kMeta && metaType == kMetaTempo && tempo != 0; }
};
