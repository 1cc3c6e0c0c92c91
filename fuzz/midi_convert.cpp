// Reads the input as a standard MIDI file and converts all of it to stream
// events, from the start and again part-way with an end time, as the
// player's buffers take it; the stream must stay well-formed and the
// conversion must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sound/TQMidiConverter.h"

namespace {

constexpr uint32_t kBufferBytes = 1024;

void CheckBuffer(const uint8_t* block, uint32_t bytes) {
    if (bytes == 0 || bytes > kBufferBytes || bytes % 12 != 0) std::abort();
    for (uint32_t at = 0; at < bytes; at += 12) {
        uint32_t streamId, event;
        std::memcpy(&streamId, block + at + 4, 4);
        std::memcpy(&event, block + at + 8, 4);
        uint32_t type = (event >> 24) & 0x3F;
        if (streamId != 0 || type > 1 || (event & 0x80000000u)) std::abort();
        if (type == 0 && !(event & 0x80)) std::abort();  // every short message has its status
    }
}

// Every buffer holds at least one event, and every event took at least a
// byte of the file: more buffers than bytes means the conversion loops.
void ConvertAll(TQMidiConverter& converter, size_t size) {
    uint8_t block[kBufferBytes];
    bool first = true;
    for (size_t buffers = 0;; ++buffers) {
        if (buffers > size) std::abort();
        uint32_t written = 0;
        if (converter.Convert(block, kBufferBytes, written, first) != TQMidiConverter::Result::Written) return;
        first = false;
        CheckBuffer(block, written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    TQMidiConverter converter;
    if (!converter.Parse(data, uint32_t(size))) return 0;
    uint64_t length = converter.ComputeLength();
    ConvertAll(converter, size);
    converter.Rewind(int32_t(length / 3), int32_t(length / 3 * 2));
    ConvertAll(converter, size);
    return 0;
}
