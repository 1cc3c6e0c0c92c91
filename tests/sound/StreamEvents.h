// Runs a converter over a whole piece, the way the player's buffers take
// it, and reads back the stream events it wrote.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/TQMidiConverter.h"

namespace midi_test {

struct StreamEvent {
    uint32_t delta;
    uint32_t streamId;
    uint32_t event;
};

struct Conversion {
    std::vector<std::vector<StreamEvent>> buffers;
    TQMidiConverter::Result last = TQMidiConverter::Result::Written;

    std::vector<StreamEvent> All() const {
        std::vector<StreamEvent> all;
        for (const auto& buffer : buffers) all.insert(all.end(), buffer.begin(), buffer.end());
        return all;
    }
};

inline std::vector<StreamEvent> ReadEvents(const uint8_t* block, uint32_t bytes) {
    std::vector<StreamEvent> events;
    for (uint32_t at = 0; at + 12 <= bytes; at += 12) {
        StreamEvent e;
        std::memcpy(&e, block + at, 12);  // little-endian, as the stream reads it
        events.push_back(e);
    }
    return events;
}

// Converts until the converter reports the end or an error (at most
// `maxBuffers` buffers, so that a fault cannot hang the test).
inline Conversion ConvertAll(TQMidiConverter& converter, uint32_t capacity = 1024, size_t maxBuffers = 1000000) {
    Conversion conversion;
    std::vector<uint8_t> block(capacity);
    bool first = true;
    while (conversion.buffers.size() < maxBuffers) {
        uint32_t written = 0;
        conversion.last = converter.Convert(block.data(), capacity, written, first);
        first = false;
        if (conversion.last != TQMidiConverter::Result::Written) break;
        conversion.buffers.push_back(ReadEvents(block.data(), written));
    }
    return conversion;
}

constexpr uint32_t EventType(uint32_t event) { return (event >> 24) & 0x3F; }

}  // namespace midi_test
