/*
 * Serves reads, writes and seeks from a byte vector. Open must come first, and nested opens are
 * counted. The position may lie past the last byte: a read there succeeds with no bytes, and a
 * write first fills the gap with zeros. Close keeps the bytes, so a later Open starts again at
 * position 0 with what was written.
 */
#include "TQFILE/TQMemoryFile.h"

#include <algorithm>
#include <cstring>

// The bytes are copied, so the caller's memory need not outlive this call.
TQMemoryFile::TQMemoryFile(const char* path, const void* bytes, size_t size, int32_t time)
    : TQMemoryFile(path,
                   std::vector<uint8_t>(static_cast<const uint8_t*>(bytes),
                                        static_cast<const uint8_t*>(bytes) + size),
                   time) {}

TQMemoryFile::TQMemoryFile(const char* path, std::vector<uint8_t> bytes, int32_t time)
    : TQFile(path), m_bytes(std::move(bytes)), m_fileTime(time) {}

bool TQMemoryFile::Open(uint32_t flags) {
    // A nested open ignores its flags and keeps the position; even the create flag clears nothing
    // here.
    if (m_openCount > 0) {
        ++m_openCount;
        return true;
    }
    if (flags & kTQFileCreate) m_bytes.clear();
    if (!FitsSize()) return false;
    m_size = int32_t(m_bytes.size());
    m_time = m_fileTime;
    m_position = 0;
    m_openCount = 1;
    m_openFlags = flags;
    return true;
}

void TQMemoryFile::Close() {
    if (m_openCount > 0) --m_openCount;
}

bool TQMemoryFile::Read(void* buffer, uint32_t count, uint32_t& read) {
    read = 0;
    if (!IsOpen()) return false;
    // Signed, because it is negative when the position is past the end. With 10 bytes and position
    // 8, a read of 4 gets 2.
    const int64_t left = int64_t(m_bytes.size()) - m_position;
    if (left <= 0 || count == 0) return true;
    read = uint32_t(std::min<int64_t>(count, left));
    std::memcpy(buffer, m_bytes.data() + m_position, read);
    m_position += read;
    return true;
}

bool TQMemoryFile::Write(const void* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (!IsOpen() || m_position + count > INT32_MAX) return false;
    if (count == 0) return true;
    // Only grows: overwriting bytes in the middle leaves the size as it was.
    if (size_t(m_position) + count > m_bytes.size()) m_bytes.resize(size_t(m_position) + count);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    written = count;
    m_size = int32_t(m_bytes.size());
    return true;
}

bool TQMemoryFile::Seek(int32_t distance, int origin) {
    if (!IsOpen()) return false;
    int64_t base = 0;
    switch (origin) {
        case kTQSeekBegin: base = 0; break;
        case kTQSeekCurrent: base = m_position; break;
        case kTQSeekEnd: base = int64_t(m_bytes.size()); break;
        default: return false;
    }
    const int64_t target = base + distance;
    if (target < 0 || target > INT32_MAX) return false;
    m_position = target;
    return true;
}

bool TQMemoryFile::GetSizeAndTime(int32_t& size, int32_t& time) {
    if (!FitsSize()) return false;
    size = int32_t(m_bytes.size());
    time = m_fileTime;
    return true;
}

bool TQMemoryFile::Exists() { return true; }

int32_t TQMemoryFile::Tell() { return IsOpen() ? int32_t(m_position) : -1; }

TQFile* TQMemoryFile::Duplicate() {
    // The copy gets its own bytes, so later writes to one file do not show in the other.
    return new TQMemoryFile(m_path.GetText(), m_bytes, m_fileTime);
}
