// The compiled container format: a header, a table of numbered top-level
// folders, and the folders themselves. Only the reading side exists; the
// writing operations fail.
#pragma once

#include <cstdint>

#include "TQFILE/TQFile.h"
#include "TQFILE/TQFileFolderRead.h"
#include "TQFILE/TQFileStream.h"
#include "TQFILE/TQFolderFile.h"
#include "foundation/TQAutoPtr.h"

class TQCompiledFile : public virtual TQFolderFile {
public:
    // `magic` is the four-byte application magic the header must carry.
    TQCompiledFile(TQFile* file, uint32_t version, bool ownsFile, const char* magic);
    ~TQCompiledFile() override;

    // False for a missing or unreadable file, an unknown identifier, another
    // application's magic, a short header or a folder table the file cannot
    // hold. Creating and writing are not supported.
    virtual bool OpenFile(bool create, bool write, bool streaming);

    bool Open(bool create, bool write) override;
    void Close() override;
    void Write(const void* buffer, uint32_t count) override;
    void Read(void* buffer, uint32_t count) override;
    void ReadSome(void* buffer, uint32_t count, uint32_t& read) override;
    // The first four key bytes name a top-level folder.
    void OpenFolder(const void* key, uint32_t keyLength, bool create, bool buffered,
                    bool beginData) override;
    bool CloseFolder() override;
    bool ReadFirstValue(void* buffer, uint32_t count) override;
    bool ReadNextValue(void* buffer, uint32_t count) override;
    bool IsReady() override;
    uint32_t GetVersion() override;
    void GetDataSize(uint32_t& size) override;
    bool SeekData(int32_t offset, int origin) override;
    void IncrementCount() override;
    int32_t GetCount() override;
    bool IsFolderAvailable(uint32_t folderNumber) override;

    bool IsOpen() const { return m_open; }
    bool IsCompressed() const { return m_compressed; }
    uint32_t GetFolderCount() const { return m_folderCount; }
    // The file the container is read from; a Duplicate of it opens another
    // reader over the same bytes.
    TQFile* GetFile() const { return m_file; }

private:
    bool ReadHeader();
    bool ReadFolderTable();
    // The file offset of a top-level folder's size field.
    uint64_t FolderOffset(uint32_t number) const;
    TQFileStream* OpenFolderStream(uint32_t number, const void* key, uint32_t keyLength,
                                   bool buffered, uint32_t& itemsSize);
    void FailOpen();

    TQAutoPtr<TQFileFolderRead> m_folder;
    bool m_open = false;
    bool m_ownsFile;
    TQFile* m_file;
    TQAutoPtr<TQFileStream> m_stream;
    uint32_t m_version;
    TQAutoArrayPtr<uint32_t> m_folderTable;
    uint32_t m_folderCount = 0;
    int32_t m_counter = 0;
    uint8_t m_magic[4];
    bool m_compressed = false;
    int64_t m_fileSize = 0;
};
