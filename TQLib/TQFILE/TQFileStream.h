// A cheap cursor over a shared file: many streams read one open file, each
// at its own position, because every read seeks first.
#pragma once

#include <cstdint>

#include "TQFILE/TQFile.h"

class TQFileStream {
public:
    // The file is shared, not owned, and must be open while the stream reads.
    explicit TQFileStream(TQFile* file) : m_file(file) {}
    TQFileStream(const TQFileStream& other) = default;
    TQFileStream& operator=(const TQFileStream&) = delete;
    virtual ~TQFileStream();

    // Fewer bytes than asked (at the end of the file) is no failure. There
    // are no streaming files here, so `streaming` changes nothing.
    virtual bool Read(void* buffer, uint32_t count, uint32_t& read, bool streaming = false);
    virtual bool Write(const void* buffer, uint32_t count, uint32_t& written);
    // Origin 0 is absolute, 1 relative; no other origin is known.
    virtual bool Seek(int32_t offset, int origin);
    // A new stream on the same file at the same position; the caller owns it.
    virtual bool Clone(TQFileStream*& stream);

    int32_t GetPosition() const { return m_position; }
    TQFile* GetFile() const { return m_file; }

protected:
    int32_t m_position = 0;
    TQFile* m_file;
};
