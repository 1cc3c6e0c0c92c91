// A read-ahead buffer of up to 512 KiB over a byte range of another stream,
// so that the many small field reads of a record do not each reach the
// operating system.
#pragma once

#include <cstdint>

#include "TQFILE/TQFileStream.h"

class TQMemoryFileStream : public TQFileStream {
public:
    static constexpr uint32_t kRefillSize = 0x80000;

    // The range starts at the source's current position. The source is
    // cloned; the caller keeps the original.
    TQMemoryFileStream(TQFileStream& source, uint32_t rangeSize);
    ~TQMemoryFileStream() override;

    // Never reads outside the range: a read that reaches its end, or the end
    // of the file inside it, returns true with the bytes that arrived.
    bool Read(void* buffer, uint32_t count, uint32_t& read, bool streaming = false) override;
    // The buffered data is read-only.
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override;
    // A clone reads through this stream's buffer, from this stream's current
    // position on; it must not outlive this stream.
    bool Clone(TQFileStream*& stream) override;

    uint32_t GetRangeBase() const { return m_rangeBase; }
    uint32_t GetRangeSize() const { return m_rangeSize; }

private:
    explicit TQMemoryFileStream(TQMemoryFileStream& parent);

    bool ReadBuffered(uint8_t* buffer, uint32_t count, uint32_t& read);
    bool ReadThroughParent(void* buffer, uint32_t count, uint32_t& read, bool streaming);
    bool Refill();
    int64_t LeftInRange() const { return int64_t(m_rangeSize) - m_position; }

    uint8_t* m_buffer = nullptr;
    TQFileStream* m_source = nullptr;
    uint32_t m_bufferStart = 0;
    uint32_t m_bufferLength = 0;
    uint32_t m_rangeBase;
    uint32_t m_rangeSize;
    bool m_owner;
};
