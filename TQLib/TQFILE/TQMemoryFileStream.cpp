/*
 * Reads a range of another stream in one of two modes. An owner clones its source and serves reads
 * from a buffer that it refills on demand; a clone has no buffer and passes each read to its
 * parent. Positions count from the start of the range, and m_rangeBase turns them into positions
 * of the stream below. Clones can be nested, each level limiting reads to its own range.
 */
#include "TQFILE/TQMemoryFileStream.h"

#include <algorithm>
#include <cstring>

TQMemoryFileStream::TQMemoryFileStream(TQFileStream& source, uint32_t rangeSize)
    : TQFileStream(source.GetFile()),
      m_rangeBase(uint32_t(source.GetPosition())),
      m_rangeSize(rangeSize),
      m_owner(true) {
    source.Clone(m_source);
}

// A clone's range is what is left of its parent's range from the parent's
// position, so that it cannot ask the parent for bytes beyond it.
TQMemoryFileStream::TQMemoryFileStream(TQMemoryFileStream& parent)
    : TQFileStream(parent.GetFile()),
      m_source(&parent),
      m_rangeBase(uint32_t(parent.GetPosition())),
      m_rangeSize(uint32_t(std::clamp<int64_t>(parent.LeftInRange(), 0, parent.m_rangeSize))),
      m_owner(false) {}

TQMemoryFileStream::~TQMemoryFileStream() {
    // A clone's m_source is its parent, which belongs to someone else.
    if (!m_owner) return;
    delete[] m_buffer;
    delete m_source;
}

bool TQMemoryFileStream::Read(void* buffer, uint32_t count, uint32_t& read, bool streaming) {
    read = 0;
    if (m_owner) return ReadBuffered(static_cast<uint8_t*>(buffer), count, read);
    return ReadThroughParent(buffer, count, read, streaming);
}

bool TQMemoryFileStream::ReadBuffered(uint8_t* buffer, uint32_t count, uint32_t& read) {
    while (read < count) {
        const int64_t offset = int64_t(m_position) - m_bufferStart;
        if (offset >= 0 && offset < m_bufferLength) {
            // A read may span two fills: with the buffer filled from 0 and the position at 524284,
            // a read of 10 takes 4 bytes here, refills, then takes 6.
            const auto take = uint32_t(std::min<int64_t>(count - read, m_bufferLength - offset));
            std::memcpy(buffer + read, m_buffer + offset, take);
            m_position += int32_t(take);
            read += take;
            continue;
        }
        if (!Refill()) break;
    }
    return true;
}

// False when nothing more can arrive: the position is outside the range,
// the source failed, or it had no more bytes (the file ends inside the
// range).
bool TQMemoryFileStream::Refill() {
    const int64_t left = LeftInRange();
    if (m_position < 0 || left <= 0) return false;
    const int64_t sourcePosition = int64_t(m_rangeBase) + m_position;
    if (sourcePosition > INT32_MAX) return false;
    // Made once and kept. It is large enough for every refill, since the length below exceeds
    // neither kRefillSize nor the range size.
    if (m_buffer == nullptr) m_buffer = new uint8_t[std::min(kRefillSize, m_rangeSize)];
    const auto length = uint32_t(std::min<int64_t>(kRefillSize, left));
    uint32_t got = 0;
    // Marked empty before the source overwrites it, so that a failed refill leaves no stale bytes
    // to be served.
    m_bufferLength = 0;
    if (!m_source->Seek(int32_t(sourcePosition), kTQSeekBegin) ||
        !m_source->Read(m_buffer, length, got))
        return false;
    m_bufferStart = uint32_t(m_position);
    m_bufferLength = got;
    return got > 0;
}

bool TQMemoryFileStream::ReadThroughParent(void* buffer, uint32_t count, uint32_t& read,
                                           bool streaming) {
    const int64_t left = LeftInRange();
    if (count == 0 || m_position < 0 || left <= 0) return true;
    const int64_t parentPosition = int64_t(m_rangeBase) + m_position;
    if (parentPosition > INT32_MAX) return true;
    // The parent has its own reader, whose position must be the same after this read, whether it
    // succeeds or not.
    const int32_t saved = m_source->GetPosition();
    if (!m_source->Seek(int32_t(parentPosition), kTQSeekBegin)) return false;
    uint32_t got = 0;
    const bool ok = m_source->Read(buffer, uint32_t(std::min<int64_t>(count, left)), got, streaming);
    m_source->Seek(saved, kTQSeekBegin);
    if (!ok) return false;
    m_position += int32_t(got);
    read = got;
    return true;
}

bool TQMemoryFileStream::Write(const void*, uint32_t, uint32_t& written) {
    written = 0;
    return false;
}

bool TQMemoryFileStream::Clone(TQFileStream*& stream) {
    // With a range of 100 and the position at 30, the clone gets base 30 and size 70, and its own
    // position starts at 0.
    stream = new TQMemoryFileStream(*this);
    return true;
}
