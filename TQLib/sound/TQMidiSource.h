// A source of standard MIDI file bytes for the MIDI player.
#pragma once

#include <cstdint>

class TQMidiSource {
public:
    virtual ~TQMidiSource() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // The file from its "MThd"; null before Open.
    virtual const uint8_t* GetData(uint32_t& size) const = 0;
};
