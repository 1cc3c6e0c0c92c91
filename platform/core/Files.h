// POSIX file helpers shared by the file calls and the registry loader.
#pragma once

#include <string>

namespace platform::core {

// Opens `path` with open(2) `flags` and keeps it only if it is a regular
// file. The open does not block on a FIFO or device, and the descriptor is
// returned in blocking mode. Returns -1 with errno set (EISDIR / EACCES for
// a file that is not regular).
int OpenRegularFile(const char* path, int flags, int mode);

enum class ReadResult { Ok, Missing, Failed };
// Reads a whole regular file; `error` gets strerror's text on failure.
ReadResult ReadWholeFile(const std::string& path, std::string* content, std::string* error);

}  // namespace platform::core
