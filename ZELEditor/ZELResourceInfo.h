// What a resource folder says about its data beside the bytes, read from the
// folder's next sub-folder.
#pragma once

#include "ZELResourceManager.h"

class TQFolderFile;

class ZELResourceManager::ResourceInfo {
public:
    virtual ~ResourceInfo() = default;
    // Reads from the data of the open folder; missing fields keep their
    // defaults.
    virtual void Read(TQFolderFile& container) = 0;
    // Writes into the data of the open folder (the authoring side).
    virtual void Write(TQFolderFile& container) const = 0;
};
