// Names a resource: an external file, a folder of the document's own
// container, or a folder of another container file. Two references that
// differ only in how an image is keyed out name two resources.
#pragma once

#include <cstdint>

#include "foundation/TQString.h"

class TQFolderFile;

class ZELResourceRef {
public:
    static constexpr int32_t kNoResource = 0;
    static constexpr int32_t kExternalFile = 1;
    static constexpr int32_t kDocumentFolder = 2;
    static constexpr int32_t kContainerFolder = 3;

    // Transparent colours with a meaning of their own.
    static constexpr int32_t kOpaque = -1;
    static constexpr int32_t kTopLeftPixel = -2;

    static constexpr int kBucketCount = 10;

    ZELResourceRef() = default;
    ZELResourceRef(int32_t kind, const char* name, int32_t folder, int32_t index = -1,
                   int32_t transparentColour = kOpaque, uint8_t tolerance = 0);

    // Reads the record from the next sub-folder of the open folder. A missing
    // sub-folder raises TQFileFolderNotFoundException; missing fields take
    // their defaults.
    void Read(TQFolderFile& reader);

    bool operator==(const ZELResourceRef& other) const;
    uint32_t Hash() const;
    int Bucket() const { return int(Hash() % kBucketCount); }

    int32_t Kind = kNoResource;
    TQString Name;
    int32_t Index = -1;
    int32_t Folder = -1;
    int32_t TransparentColour = kOpaque;
    uint8_t Tolerance = 0;

private:
    bool HasName() const { return Kind == kExternalFile || Kind == kContainerFolder; }
    bool HasFolder() const { return Kind == kDocumentFolder || Kind == kContainerFolder; }
};
