// Reads the events of one track ("MTrk" chunk body) in order, with running
// status, never past the bytes the track was given.
#pragma once

#include <cstdint>

#include "sound/TQMidiEvent.h"

class TQMidiTrack {
public:
    TQMidiTrack(const uint8_t* data, uint32_t length);

    // Back to the first event; an empty track is ended at once.
    void Rewind();
    bool IsEnded() const { return m_ended; }
    // The absolute tick of the next event (meaningless once ended).
    uint64_t GetNextTick() const { return m_nextTick; }

    // Reads the next event and the delta time after it. False when the
    // track runs out of bytes inside the event, or the event cannot be read
    // (a data byte with no running status); the track is then ended. The
    // end-of-track meta event, and the last byte of the track, end it too.
    bool ReadEvent(TQMidiEvent& event);

private:
    uint32_t Left() const { return m_length - m_position; }
    bool ReadByte(uint8_t& value);
    // A variable-length quantity of at most 4 bytes.
    bool ReadVariable(uint32_t& value);
    bool Skip(uint32_t count);
    bool ReadChannelData(uint8_t status, uint8_t first, bool haveFirst, TQMidiEvent& event);
    bool ReadMeta(TQMidiEvent& event);
    bool ReadSystem(uint8_t status);
    bool ReadBody(TQMidiEvent& event);
    void ReadDelta();

    const uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_position = 0;
    uint64_t m_nextTick = 0;
    uint8_t m_runningStatus = 0;
    bool m_ended = true;
};
