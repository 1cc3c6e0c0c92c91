// A file on a Win32 file handle.
#pragma once

#include "TQFILE/TQFile.h"
#include "platform/Win32.h"

class TQWin32File : public TQFile {
public:
    // Decides whether a failed write is tried again.
    class ErrorHandler {
    public:
        static constexpr int kShortWrite = 0;
        static constexpr int kFailedWrite = 1;
        // `error` is GetLastError() for a failed write, 0 for a short one.
        virtual bool Retry(int kind, DWORD error) = 0;

    protected:
        ~ErrorHandler() = default;
    };

    explicit TQWin32File(const char* path);
    ~TQWin32File() override;

    bool Open(uint32_t flags) override;
    void Close() override;
    bool Read(void* buffer, uint32_t count, uint32_t& read) override;
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override;
    bool Seek(int32_t distance, int origin) override;
    bool GetSizeAndTime(int32_t& size, int32_t& time) override;
    bool Exists() override;
    int32_t Tell() override;
    TQFile* Duplicate() override;

    void SetErrorHandler(ErrorHandler* handler) { m_errorHandler = handler; }

protected:
    // The file's status by path: a regular file below 2 GiB, whose size and
    // time fit the 32-bit fields. When it is not, `failure` (if given) says
    // why.
    bool StatPath(int32_t& size, int32_t& time, std::string* failure = nullptr) const;
    void RememberSizeAndTime(int32_t size, int32_t time);
    bool SeekHandle(int32_t distance, DWORD method);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    ErrorHandler* m_errorHandler = nullptr;
};
