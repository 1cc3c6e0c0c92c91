// The reader interface through which every record is read: a chain of
// nested open folders, and the data item of the innermost one.
#pragma once

#include <cstdint>

#include "foundation/TQString.h"

class TQFolderFile {
public:
    virtual ~TQFolderFile();

    virtual bool Open(bool create, bool write) = 0;
    virtual void Close() = 0;
    // Into the data item of the innermost open folder (the authoring side).
    virtual void Write(const void* buffer, uint32_t count) = 0;
    // Exactly `count` bytes of the innermost open folder's data, or
    // TQFileIncompleteReadException.
    virtual void Read(void* buffer, uint32_t count) = 0;
    // Up to `count` bytes of that data; none when no folder is open.
    virtual void ReadSome(void* buffer, uint32_t count, uint32_t& read) = 0;
    // With a folder open, opens a sub-folder of the innermost one; key
    // length 0 takes the next sub-folder in turn.
    virtual void OpenFolder(const void* key, uint32_t keyLength, bool create, bool buffered,
                            bool beginData) = 0;
    // Closes exactly the innermost open folder.
    virtual bool CloseFolder() = 0;
    virtual bool ReadFirstValue(void* buffer, uint32_t count) = 0;
    virtual bool ReadNextValue(void* buffer, uint32_t count) = 0;
    virtual bool IsReady() = 0;
    virtual uint32_t GetVersion() = 0;
    // 0 when the folder has no data item; nothing changes with no folder open.
    virtual void GetDataSize(uint32_t& size) = 0;
    virtual bool SeekData(int32_t offset, int origin) = 0;
    virtual void IncrementCount() = 0;
    virtual int32_t GetCount() = 0;
    virtual bool IsFolderAvailable(uint32_t folderNumber) = 0;
};

// A string of a record: a 32-bit length and that many bytes. A missing
// length reads as the empty string; a length the data cannot hold raises
// TQFileIncompleteReadException without allocating for it.
void ReadString(TQFolderFile& file, TQString& text);

// Opens a folder for the life of the scope, so that a reader that leaves by
// an exception still closes what it opened.
class TQFolderScope {
public:
    TQFolderScope(TQFolderFile& file, const void* key, uint32_t keyLength, bool buffered = true,
                  bool beginData = true);
    TQFolderScope(const TQFolderScope&) = delete;
    TQFolderScope& operator=(const TQFolderScope&) = delete;
    ~TQFolderScope();

private:
    TQFolderFile& m_file;
};
