// A file in memory that records the size of every read made on it.
#pragma once

#include <vector>

#include "TQFILE/TQMemoryFile.h"

class CountingFile : public TQMemoryFile {
public:
    using TQMemoryFile::TQMemoryFile;

    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        reads.push_back(count);
        return TQMemoryFile::Read(buffer, count, read);
    }

    std::vector<uint32_t> reads;
};
