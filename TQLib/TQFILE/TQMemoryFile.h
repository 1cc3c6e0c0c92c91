// A file held in memory: the bytes of a container that arrived some other
// way than from disk, and a file whose every byte a test controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TQFILE/TQFile.h"

class TQMemoryFile : public TQFile {
public:
    TQMemoryFile(const char* path, const void* bytes, size_t size, int32_t time = 0);
    TQMemoryFile(const char* path, std::vector<uint8_t> bytes, int32_t time = 0);

    bool Open(uint32_t flags) override;
    void Close() override;
    bool Read(void* buffer, uint32_t count, uint32_t& read) override;
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override;
    bool Seek(int32_t distance, int origin) override;
    bool GetSizeAndTime(int32_t& size, int32_t& time) override;
    bool Exists() override;
    int32_t Tell() override;
    TQFile* Duplicate() override;

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    // The same limit as for files on disk: sizes fit 31 bits.
    bool FitsSize() const { return m_bytes.size() <= size_t(INT32_MAX); }

    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    int32_t m_fileTime;
};
