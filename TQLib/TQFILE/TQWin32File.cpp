/*
 * Carries out file operations on one Win32 handle that nested opens share. The first Open checks
 * the path, unless it creates the file, and makes the handle; further ones only raise a count, and
 * the Close that brings it to zero releases the handle. Read, Write, Seek and Tell all work at the
 * handle's single file pointer and fail while it is closed. When Open fails, m_openFailure holds
 * the reason.
 */
#include "TQFILE/TQWin32File.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

DWORD AccessFor(uint32_t flags) {
    DWORD access = 0;
    if (flags & kTQFileRead) access |= GENERIC_READ;
    if (flags & kTQFileWrite) access |= GENERIC_WRITE;
    return access;
}

DWORD SharingFor(uint32_t flags) {
    // Others may read and write unless a deny flag takes that right away.
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (flags & kTQFileDenyRead) share &= ~DWORD(FILE_SHARE_READ);
    if (flags & kTQFileDenyWrite) share &= ~DWORD(FILE_SHARE_WRITE);
    return share;
}

// An unknown origin returns false, so Seek stops before the handle moves.
bool MethodFor(int origin, DWORD& method) {
    switch (origin) {
        case kTQSeekBegin: method = FILE_BEGIN; return true;
        case kTQSeekCurrent: method = FILE_CURRENT; return true;
        case kTQSeekEnd: method = FILE_END; return true;
        default: return false;
    }
}

std::string CannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

}  // namespace

TQWin32File::TQWin32File(const char* path) : TQFile(path) {}

TQWin32File::~TQWin32File() {
    // Done whatever the open count is, so an object destroyed while open does not leak its handle.
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
}

bool TQWin32File::StatPath(int32_t& size, int32_t& time, std::string* failure) const {
    struct stat status {};
    if (stat(m_path.GetText(), &status) != 0) {
        // ENOTDIR means that an earlier part of the path is not a folder, so nothing can exist
        // below it.
        if (failure) *failure = errno == ENOENT || errno == ENOTDIR ? "does not exist" : CannotRead(errno);
        return false;
    }
    // Anything but a regular file could block or have side effects when
    // opened; sizes from 2 GiB on do not fit the 32-bit size.
    if (!S_ISREG(status.st_mode)) {
        if (failure) *failure = S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
        return false;
    }
    if (status.st_size > INT32_MAX) {
        if (failure) *failure = "is 2 GiB or larger, too large for a 32-bit size";
        return false;
    }
    size = int32_t(status.st_size);
    time = int32_t(status.st_mtime);
    return true;
}

// Values already known are kept: size and time are taken once.
void TQWin32File::RememberSizeAndTime(int32_t size, int32_t time) {
    // -1 stands for not yet known. A file that grows from 100 to 150 bytes after the first look is
    // still reported as 100.
    if (m_size == -1) m_size = size;
    if (m_time == -1) m_time = time;
}

bool TQWin32File::Open(uint32_t flags) {
    // The flags of a nested open are ignored: access and sharing stay as the first open set them.
    if (m_openCount > 0) {
        ++m_openCount;
        return true;
    }
    m_openFailure.clear();
    // A file about to be created need not exist, so its path is not checked.
    if (!(flags & kTQFileCreate)) {
        int32_t size = 0, time = 0;
        if (!StatPath(size, time, &m_openFailure)) return false;
        RememberSizeAndTime(size, time);
    }
    const DWORD creation = (flags & kTQFileCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE handle = CreateFile(m_path.GetText(), AccessFor(flags), SharingFor(flags), nullptr,
                               creation, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The stand-in opens with the C library, which leaves its reason here.
        const int error = errno;
        m_openFailure = (flags & (kTQFileWrite | kTQFileCreate))
                            ? std::string("cannot be written: ") + std::strerror(error)
                            : CannotRead(error);
        return false;
    }
    m_handle = handle;
    m_openCount = 1;
    m_openFlags = flags;
    return true;
}

void TQWin32File::Close() {
    // A surplus Close must not take the count below zero, or the next Open would miscount.
    if (m_openCount > 0) --m_openCount;
    if (m_openCount == 0 && m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
}

bool TQWin32File::Read(void* buffer, uint32_t count, uint32_t& read) {
    read = 0;
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    const bool ok = ReadFile(m_handle, buffer, count, &got, nullptr) != FALSE;
    read = got;
    return ok;
}

bool TQWin32File::Write(const void* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // If 60 of 100 bytes arrive, the handler is asked about a short write, and a yes sends the
    // remaining 40 from byte 60 on. Without a handler, either kind of trouble ends the loop with
    // false, and `written` tells how much arrived.
    while (written < count) {
        DWORD done = 0;
        if (WriteFile(m_handle, bytes + written, count - written, &done, nullptr) == FALSE) {
            if (m_errorHandler == nullptr ||
                !m_errorHandler->Retry(ErrorHandler::kFailedWrite, GetLastError()))
                return false;
            // Nothing was added to `written`, so the same bytes are tried again for as long as the
            // handler agrees.
            continue;
        }
        written += done;
        if (written < count &&
            (m_errorHandler == nullptr || !m_errorHandler->Retry(ErrorHandler::kShortWrite, 0)))
            return false;
    }
    return true;
}

bool TQWin32File::SeekHandle(int32_t distance, DWORD method) {
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    return SetFilePointer(m_handle, distance, nullptr, method) != INVALID_SET_FILE_POINTER;
}

bool TQWin32File::Seek(int32_t distance, int origin) {
    DWORD method = 0;
    return MethodFor(origin, method) && SeekHandle(distance, method);
}

bool TQWin32File::GetSizeAndTime(int32_t& size, int32_t& time) {
    int32_t statSize = 0, statTime = 0;
    // Asked each time, even when size and time are known, so that a file that has since vanished
    // is reported as a failure. Exists relies on this.
    if (!StatPath(statSize, statTime)) return false;
    RememberSizeAndTime(statSize, statTime);
    size = m_size;
    time = m_time;
    return true;
}

bool TQWin32File::Exists() {
    int32_t size = 0, time = 0;
    // Also false for a folder or a file too large to open, and a success fixes the remembered size
    // and time.
    return GetSizeAndTime(size, time);
}

int32_t TQWin32File::Tell() {
    if (m_handle == INVALID_HANDLE_VALUE) return -1;
    // Moving by zero bytes leaves the pointer in place and returns its position.
    return int32_t(SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT));
}

// Only the path carries over; the new object makes its own handle, with its own file pointer, when
// opened.
TQFile* TQWin32File::Duplicate() { return new TQWin32File(m_path.GetText()); }
