// Knows where the loaded document's container lies, so that resources named
// by folder number can be read from it.
#pragma once

#include <cstdint>

#include "foundation/TQString.h"

class ZELResourceManager {
public:
    ZELResourceManager() = default;
    virtual ~ZELResourceManager() = default;
    ZELResourceManager(const ZELResourceManager&) = delete;
    ZELResourceManager& operator=(const ZELResourceManager&) = delete;

    // Offset 0 and size -1 mean the whole file.
    void SetDocumentFile(const char* path, int32_t offset, int32_t size);
    const TQString& GetDocumentPath() const { return m_documentPath; }
    int32_t GetDocumentOffset() const { return m_documentOffset; }
    int32_t GetDocumentSize() const { return m_documentSize; }

private:
    TQString m_documentPath;
    int32_t m_documentOffset = 0;
    int32_t m_documentSize = -1;
};
