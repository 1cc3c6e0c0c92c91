// The reader of one folder of a compiled container: its data item, its
// sub-folders in turn or by key, and its value items.
#pragma once

#include <cstdint>

#include "TQFILE/TQFileStream.h"
#include "foundation/TQAutoPtr.h"

class TQFileFolderRead {
public:
    // Takes ownership of `source`, which stands at the folder's first item.
    // `buffered` tells that the source is a memory stream, whose clones the
    // sub-folders then share.
    TQFileFolderRead(TQFileStream* source, uint32_t folderSize, bool buffered);
    TQFileFolderRead(const TQFileFolderRead&) = delete;
    TQFileFolderRead& operator=(const TQFileFolderRead&) = delete;
    virtual ~TQFileFolderRead();

    // The operations below act on the innermost open sub-folder, except
    // CloseData, BeginData and SeekData, which act on this folder itself.
    virtual void CloseData();
    virtual void WriteData(const void* buffer, uint32_t count);
    virtual void ReadData(void* buffer, uint32_t count, uint32_t& read);
    virtual bool ReadFirstValue(void* buffer, uint32_t count);
    virtual bool ReadNextValue(void* buffer, uint32_t count);
    virtual void OpenSubFolder(const void* key, uint32_t keyLength, bool create, bool buffered,
                               bool beginData);
    // False when no sub-folder is open.
    virtual bool CloseSubFolder();
    virtual void GetDataSize(uint32_t& size);
    virtual bool SeekData(int32_t offset, int origin);
    // Selects the first data item of the folder.
    virtual void BeginData();

    uint32_t GetFolderSize() const { return m_folderSize; }
    bool HasSubFolder() const { return bool(m_subFolder); }

private:
    // The stream and size of the next sub-folder that matches, or null.
    TQFileStream* FindSubFolder(const void* key, uint32_t keyLength, bool buffered,
                                uint32_t& size);
    TQFileStream* StreamForSubFolder(bool buffered, uint32_t size);

    TQAutoPtr<TQFileFolderRead> m_subFolder;
    TQAutoPtr<TQFileStream> m_source;
    TQAutoPtr<TQFileStream> m_enumeration;
    bool m_buffered;
    uint32_t m_folderSize;
    uint64_t m_enumerationPosition = 0;
    TQAutoPtr<TQFileStream> m_data;
    int32_t m_dataStart = 0;
    uint32_t m_dataPosition = 0;
    uint32_t m_dataSize = 0;
    TQAutoPtr<TQFileStream> m_values;
    uint64_t m_valuePosition = 0;
};
