// A standard MIDI file, bare or wrapped in a RIFF "RMID" file, copied from
// the bytes it is made from.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/TQMidiSource.h"

class TQMidiDataSource : public TQMidiSource {
public:
    TQMidiDataSource(const uint8_t* bytes, uint32_t size);

    // Skips a RIFF MIDI wrapper's 20-byte header when there is one.
    bool Open() override;
    void Close() override;
    const uint8_t* GetData(uint32_t& size) const override;

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_start = 0;
    bool m_opened = false;
};
