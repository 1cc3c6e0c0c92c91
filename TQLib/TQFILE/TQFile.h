// A file named by path: open, close, read, write, seek and identity.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/TQString.h"

// Open flags.
constexpr uint32_t kTQFileRead = 0x01;
constexpr uint32_t kTQFileWrite = 0x02;
// Always create, truncating an existing file.
constexpr uint32_t kTQFileCreate = 0x04;
constexpr uint32_t kTQFileDenyRead = 0x08;
constexpr uint32_t kTQFileDenyWrite = 0x10;
// Allows reading through a streaming file; plain files ignore it.
constexpr uint32_t kTQFileStreaming = 0x20;

// Seek origins.
constexpr int kTQSeekBegin = 0;
constexpr int kTQSeekCurrent = 1;
constexpr int kTQSeekEnd = 2;

class TQFile {
public:
    explicit TQFile(const char* path);
    TQFile(const TQFile&) = delete;
    TQFile& operator=(const TQFile&) = delete;
    virtual ~TQFile();

    // Nested opens share one handle and need as many closes.
    virtual bool Open(uint32_t flags) = 0;
    virtual void Close() = 0;
    // One read at the current position; fewer bytes than asked is no error.
    virtual bool Read(void* buffer, uint32_t count, uint32_t& read) = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t& written) = 0;
    virtual bool Seek(int32_t distance, int origin) = 0;
    virtual bool GetSizeAndTime(int32_t& size, int32_t& time) = 0;
    virtual bool Exists() = 0;
    // -1 when not open.
    virtual int32_t Tell() = 0;
    // Same path (byte for byte), size and modification time.
    virtual bool IsSameFile(TQFile& other);
    // A new, unopened file object for the same path.
    virtual TQFile* Duplicate() = 0;

    const TQString& GetPath() const { return m_path; }
    uint32_t GetOpenFlags() const { return m_openFlags; }
    int32_t GetOpenCount() const { return m_openCount; }
    bool IsOpen() const { return m_openCount > 0; }
    // Why the last Open failed, as a phrase that follows the path ("does
    // not exist", "is a folder", "cannot be read: Permission denied");
    // empty when it succeeded or the class does not say.
    const std::string& GetOpenFailure() const { return m_openFailure; }

protected:
    TQString m_path;
    uint32_t m_openFlags = 0;
    int32_t m_openCount = 0;
    int32_t m_size = -1;
    int32_t m_time = -1;
    std::string m_openFailure;
};
