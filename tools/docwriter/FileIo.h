// Whole-file reading and writing for the writer's callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <sys/types.h>
#include <vector>

namespace docwriter {

// Writes bytes to path through a temporary file in the same folder that is
// renamed over path once complete, so path never holds a partial file. The
// file gets mode when given, else the usual mode for new files (0666 less
// the umask). Throws std::system_error on failure, leaving path untouched;
// its message names path, never the temporary file.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::optional<mode_t> mode = std::nullopt);

// Throws std::system_error when the file cannot be read.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

}  // namespace docwriter
