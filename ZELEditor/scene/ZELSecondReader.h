// A reader of its own over the container another reader reads, opened at
// the start and closed with the scope on every path, so that reading
// through it leaves the first reader's place alone.
#pragma once

#include "TQFILE/ZELFile.h"
#include "foundation/TQAutoPtr.h"

class TQFolderFile;

class ZELSecondReader {
public:
    // Not open when `first` is not a container over a file.
    explicit ZELSecondReader(TQFolderFile& first);
    ~ZELSecondReader();
    ZELSecondReader(const ZELSecondReader&) = delete;
    ZELSecondReader& operator=(const ZELSecondReader&) = delete;

    bool IsOpen() const { return m_container.Get() != nullptr; }
    ZELFile* Get() const { return m_container.Get(); }

private:
    TQAutoPtr<ZELFile> m_container;
};
