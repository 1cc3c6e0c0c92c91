// Writes 12-byte stream events (delta ticks, stream id 0, event word; all
// little-endian) into a stream buffer's block.
#pragma once

#include <cstdint>

class TQMidiStreamWriter {
public:
    static constexpr uint32_t kEventBytes = 12;

    TQMidiStreamWriter(uint8_t* block, uint32_t capacity) : m_block(block), m_capacity(capacity) {}

    bool IsEmpty() const { return m_bytes == 0; }
    bool HasRoom() const { return m_capacity - m_bytes >= kEventBytes; }
    uint32_t GetBytes() const { return m_bytes; }
    // Only when HasRoom.
    void Write(uint32_t delta, uint32_t event);

private:
    void Put(uint32_t value);

    uint8_t* m_block;
    uint32_t m_capacity;
    uint32_t m_bytes = 0;
};
