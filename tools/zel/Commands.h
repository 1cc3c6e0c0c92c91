// The subcommands of zel. Each returns the process exit code: 0 on
// success, 1 when it failed (after printing why on stderr).
#pragma once

#include <filesystem>
#include <optional>

namespace zel {

int Pack(const std::filesystem::path& description, const std::filesystem::path& out);

// player defaults to "zelplayer" in the folder of the running zel.
int EmbedDocument(const std::filesystem::path& document, const std::filesystem::path& out,
                  std::optional<std::filesystem::path> player);

}  // namespace zel
