/*
 * Reads and writes whole files through POSIX descriptors. The helpers that loop over read and
 * write return an errno value instead of throwing, so that their callers can close the descriptor
 * and remove the temporary file before Throw raises the error. WriteFile carries the first error
 * through its steps, and each later step that could overwrite it checks for that.
 */
#include "docwriter/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace docwriter {

namespace {

[[noreturn]] void Throw(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// An unused name beside path, created exclusively so that two writers never
// share a temporary file. A failure names path: the temporary file is ours,
// not the user's.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    for (int attempt = 0;; ++attempt) {
        temporary = path;
        temporary += ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // Only a name already taken is worth another try; after 101 names, 0 to 100, that too is
        // reported.
        if (errno != EEXIST || attempt == 100) Throw(errno, "cannot write", path);
    }
}

// 0, or the error that stopped the writing.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the loop goes on with the rest.
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Without this, a write that makes no progress would loop forever.
        if (written == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// 0, or the error that stopped the reading.
int ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

}  // namespace

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::optional<mode_t> mode) {
    std::filesystem::path temporary;
    int fd = CreateTemporary(path, temporary);
    int error = WriteAll(fd, bytes);
    // fchmod sets the mode exactly, whereas the mode given to open is cut by the umask. It comes
    // before the rename, so path never shows the new content with the wrong mode.
    if (error == 0 && mode && fchmod(fd, *mode) != 0) error = errno;
    // Closes even after an error, but keeps the earlier one. close itself can report a write that
    // failed late, so it has to precede the rename.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return;
    unlink(temporary.c_str());
    Throw(error, "cannot write", path);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Throw(errno, "cannot read", path);
    std::vector<std::uint8_t> bytes;
    int error = ReadAll(fd, bytes);
    // Closed before the error check, so the descriptor is not leaked when Throw leaves the
    // function.
    close(fd);
    if (error != 0) Throw(error, "cannot read", path);
    return bytes;
}

}  // namespace docwriter
