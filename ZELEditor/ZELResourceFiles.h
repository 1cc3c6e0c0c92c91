// Where the resource manager gets its file objects from. Tests supply their
// own to see how often files are opened and read.
#pragma once

#include <cstdint>

class TQFile;

class ZELResourceFiles {
public:
    virtual ~ZELResourceFiles() = default;
    // An unopened file for `path`.
    virtual TQFile* NewFile(const char* path);
    // An unopened file for the byte range of `path` that holds the document.
    virtual TQFile* NewDocumentFile(const char* path, int32_t offset, int32_t size);
};
