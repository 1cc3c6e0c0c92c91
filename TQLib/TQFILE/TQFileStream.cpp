/*
 * Seek and Clone change only a stream's own position. The shared file moves when the next Read or
 * Write seeks it, so Seek accepts a negative position and leaves it to the file to judge.
 */
#include "TQFILE/TQFileStream.h"

TQFileStream::~TQFileStream() = default;

bool TQFileStream::Read(void* buffer, uint32_t count, uint32_t& read, bool) {
    read = 0;
    if (count == 0) return true;
    if (!m_file->Seek(m_position, kTQSeekBegin)) return false;
    if (!m_file->Read(buffer, count, read)) return false;
    m_position += int32_t(read);
    return true;
}

bool TQFileStream::Write(const void* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (!m_file->Seek(m_position, kTQSeekBegin)) return false;
    const bool ok = m_file->Write(buffer, count, written);
    // Advances even when the write fails, to stand after the last byte that arrived.
    m_position += int32_t(written);
    return ok;
}

bool TQFileStream::Seek(int32_t offset, int origin) {
    int64_t target = 0;
    switch (origin) {
        case kTQSeekBegin: target = offset; break;
        case kTQSeekCurrent: target = int64_t(m_position) + offset; break;
        default: return false;
    }
    // The 64-bit sum lets 2147483647 plus 1 be refused here instead of overflowing.
    if (target < INT32_MIN || target > INT32_MAX) return false;
    m_position = int32_t(target);
    return true;
}

bool TQFileStream::Clone(TQFileStream*& stream) {
    stream = new TQFileStream(*this);
    return true;
}
