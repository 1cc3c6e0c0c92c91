// Fields of a record that may be missing: an older or shorter record
// leaves them at their default.
#pragma once

#include <cstdint>

#include "TQFILE/TQFileException.h"
#include "TQFILE/TQFolderFile.h"
#include "foundation/TQString.h"

// Reads a little-endian field of T's width; a field that is not there
// leaves `fallback`.
template <class T>
T ReadFieldOr(TQFolderFile& reader, T fallback) {
    T value{};
    try {
        reader.Read(&value, uint32_t(sizeof value));
        return value;
    } catch (const TQFileNonFatalException&) {
        return fallback;
    }
}

inline bool ReadFlagOr(TQFolderFile& reader, bool fallback) {
    return ReadFieldOr<uint8_t>(reader, fallback ? 1 : 0) != 0;
}

// Records key their sub-folders, and documents their folders, by a 32-bit
// number.
class ZELKeyedFolder : public TQFolderScope {
public:
    ZELKeyedFolder(TQFolderFile& reader, int32_t key) : TQFolderScope(reader, &key, sizeof key) {}
};

// The next sub-folder without a key.
class ZELNextFolder : public TQFolderScope {
public:
    explicit ZELNextFolder(TQFolderFile& reader) : TQFolderScope(reader, nullptr, 0) {}
};
