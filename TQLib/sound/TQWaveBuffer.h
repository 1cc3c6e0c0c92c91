// One piece of a channel's sound on its way through the mixer: the source
// bytes, and the bytes the mixer plays (the same bytes, or their conversion
// into the mixer's format). Owned by the channel that asked for it.
#pragma once

#include <atomic>
#include <cstdint>

struct TQWaveBuffer {
    uint32_t length = 0;  // source bytes; 0: free
    const uint8_t* data = nullptr;
    // The piece that ends the sound (its last play when looped): the
    // converter lets out what it holds back.
    bool last = false;
    // Set by the mixing thread when consumed and read by the channel on the
    // main thread.
    std::atomic<bool> done{false};
    std::atomic<bool> queued{false};
    bool ownsConverted = false;
    uint8_t* converted = nullptr;
    uint32_t convertedLength = 0;
    uint32_t convertedCapacity = 0;  // of an owned conversion
    uint32_t position = 0;           // converted bytes already mixed
    TQWaveBuffer* next = nullptr;
};
