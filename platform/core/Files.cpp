// The Win32 file calls on POSIX descriptors.
#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/KernelObjects.h"
#include "platform/Win32.h"

namespace platform::core {
namespace {

// Owns the descriptor and closes it when the last reference goes. Each file call holds a
// shared_ptr while it works, so the descriptor cannot be closed under it.
class FileObject : public KernelObject {
public:
    explicit FileObject(int fd) : fd_(fd) {}
    ~FileObject() override { ::close(fd_); }
    int fd() const { return fd_; }

private:
    const int fd_;
};

// The parent folder is missing: Win32 tells that apart from a missing file.
bool ParentMissing(const char* path) {
    // For "a/b.txt" this tests "a" and for "/b.txt" it tests "/". A name without a slash lies in
    // the current folder, which is taken to exist.
    std::string parent(path);
    size_t slash = parent.find_last_of('/');
    if (slash == std::string::npos) return false;
    parent.resize(slash == 0 ? 1 : slash);
    struct stat st;
    return ::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// `error` is passed by value because ParentMissing calls stat, which may change errno.
DWORD OpenError(int error, const char* path) {
    switch (error) {
    case ENOENT: return ParentMissing(path) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_ACCESS_DENIED;  // EACCES, EISDIR, ENXIO, EROFS, ...
    }
}

// Gives only the creation part of the open flags; CreateFile adds the access mode. An unknown
// value returns false and leaves `*flags` alone.
bool CreationFlags(DWORD creation, int* flags) {
    switch (creation) {
    case CREATE_NEW: *flags = O_CREAT | O_EXCL; return true;
    case CREATE_ALWAYS: *flags = O_CREAT | O_TRUNC; return true;
    case OPEN_EXISTING: *flags = 0; return true;
    case OPEN_ALWAYS: *flags = O_CREAT; return true;
    case TRUNCATE_EXISTING: *flags = O_TRUNC; return true;
    default: return false;
    }
}

std::shared_ptr<FileObject> FindFile(HANDLE handle) { return FindKernelObjectOf<FileObject>(handle); }

}  // namespace

// Opens `path` only if it is a regular file; otherwise returns -1 with errno set. O_NONBLOCK keeps
// the open from hanging on a pipe that has no writer, and it is removed again once the type is
// known.
int OpenRegularFile(const char* path, int flags, int mode) {
    int fd;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // The type is taken from the open descriptor, not from the path, which could name another file
    // by then.
    bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        int error = known && S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        // Set after the close, which may overwrite errno.
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads until end of file instead of trusting a size. `content` is left alone if the open fails,
// but holds the part already read if a later read fails.
ReadResult ReadWholeFile(const std::string& path, std::string* content, std::string* error) {
    int fd = OpenRegularFile(path.c_str(), O_RDONLY, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    content->clear();
    char chunk[65536];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        content->append(chunk, size_t(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace platform::core

using platform::core::FindFile;

HANDLE CreateFile(LPCSTR path, DWORD access, DWORD /*shareMode*/, void* /*security*/, DWORD creation,
                  DWORD /*flags*/, HANDLE /*templateFile*/) {
    int flags = 0;
    // Linux truncates even a read-only open with O_TRUNC; Win32 refuses it.
    if (!path || !platform::core::CreationFlags(creation, &flags) ||
        (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    // With neither access bit set the file is opened for reading, as POSIX has no open without an
    // access mode.
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    int fd = platform::core::OpenRegularFile(path, flags, 0666);
    if (fd < 0) {
        SetLastError(platform::core::OpenError(errno, path));
        return INVALID_HANDLE_VALUE;
    }
    // From here the FileObject owns the descriptor.
    return platform::core::InsertKernelObject(std::make_shared<platform::core::FileObject>(fd));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped) {
    // Cleared first, so that every failure below reports 0 bytes.
    if (read) *read = 0;
    auto object = FindFile(file);
    if (!object) return FALSE;
    // Overlapped calls are refused; a null buffer is fine when nothing is asked for.
    if (overlapped || (!buffer && toRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ssize_t n;
    do {
        n = ::read(object->fd(), buffer, toRead);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // The handle was found, so EBADF here means that the file was not opened for reading.
        SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
        return FALSE;
    }
    // At the end of the file this is 0 and the call still succeeds.
    if (read) *read = DWORD(n);
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped) {
    if (written) *written = 0;
    auto object = FindFile(file);
    if (!object) return FALSE;
    if (overlapped || (!buffer && toWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ssize_t n;
    do {
        n = ::write(object->fd(), buffer, toWrite);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // EBADF means here that the file was opened without write access.
        SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (written) *written = DWORD(n);
    return TRUE;
}

// Works out the absolute target first and seeks once. In a file of 100 bytes, FILE_END with -10
// moves to 90, while -101 fails with ERROR_NEGATIVE_SEEK and moves nothing.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    auto object = FindFile(file);
    if (!object) return INVALID_SET_FILE_POINTER;
    // Moves with a high half are refused, and FILE_END is the highest method known.
    if (distanceHigh || method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The end is taken from fstat, not by seeking there: a refused move must
    // leave the position where it was.
    off_t base = 0;
    struct stat st;
    if (method == FILE_CURRENT) base = ::lseek(object->fd(), 0, SEEK_CUR);
    else if (method == FILE_END) base = ::fstat(object->fd(), &st) == 0 ? st.st_size : -1;
    if (base < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = int64_t(base) + distance;
    // The sum is made in 64 bits and cannot overflow. The upper limit also keeps a valid position
    // from looking like INVALID_SET_FILE_POINTER.
    if (target < 0 || target > INT32_MAX) {
        SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(object->fd(), off_t(target), SEEK_SET) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    return DWORD(target);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    auto object = FindFile(file);
    struct stat st;
    if (!object || ::fstat(object->fd(), &st) != 0) {
        if (object) SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    uint64_t size = uint64_t(st.st_size);
    // A size of 5 GiB, 0x140000000, gives 1 here and 0x40000000 as the result; without `sizeHigh`
    // the caller sees only the low half.
    if (sizeHigh) *sizeHigh = DWORD(size >> 32);
    return DWORD(size);
}
