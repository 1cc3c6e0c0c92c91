// The containers that resources are read from: the loaded document's,
// opened on first need and kept, and the most recently used other one.
#pragma once

#include <cstdint>

#include "TQFILE/ZELFile.h"
#include "foundation/TQAutoPtr.h"
#include "foundation/TQString.h"

class TQFolderFile;
class ZELResourceFiles;

class ZELResourceContainers {
public:
    explicit ZELResourceContainers(ZELResourceFiles& files) : m_files(files) {}
    ZELResourceContainers(const ZELResourceContainers&) = delete;
    ZELResourceContainers& operator=(const ZELResourceContainers&) = delete;

    // Offset 0 and size -1 mean the whole file. A container already open
    // for another document is closed.
    void SetDocumentFile(const char* path, int32_t offset, int32_t size);
    const TQString& GetDocumentPath() const { return m_documentPath; }
    int32_t GetDocumentOffset() const { return m_documentOffset; }
    int32_t GetDocumentSize() const { return m_documentSize; }

    // Null when the container cannot be opened.
    TQFolderFile* GetDocument();
    // The container file at `path`; the one used before is closed when the
    // path differs. Null when it cannot be opened.
    TQFolderFile* GetExternal(const TQString& path);

private:
    // Takes `file`; null when it does not open as a container.
    static ZELFile* OpenContainer(TQFile* file);

    ZELResourceFiles& m_files;
    TQString m_documentPath;
    int32_t m_documentOffset = 0;
    int32_t m_documentSize = -1;
    TQAutoPtr<ZELFile> m_document;
    TQAutoPtr<ZELFile> m_external;
    TQString m_externalPath;
};
