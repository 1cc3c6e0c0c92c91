/*
 * Joins a player and a compiled document into one executable file by way of docwriter::Embed. Both
 * inputs are read whole before the output is written, so a failed read leaves the output alone.
 * Failures are printed to stderr and give 1, success gives 0.
 */
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Commands.h"
#include "docwriter/Embed.h"
#include "docwriter/FileIo.h"

namespace zel {

namespace {

constexpr mode_t kExecutableMode = 0755;

std::filesystem::path DefaultPlayer() {
    // On Linux this link leads to the running program, so the player is looked for beside it and
    // not in the current folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zelplayer";
}

std::vector<std::uint8_t> ReadPlayer(const std::optional<std::filesystem::path>& player) {
    try {
        return docwriter::ReadFile(player ? *player : DefaultPlayer());
    } catch (const std::system_error& e) {
        // Rethrown with a hint, so that the user can tell a missing player from a missing
        // document.
        throw std::runtime_error(std::string(e.what()) + " (the player; choose one with --player)");
    }
}

}  // namespace

int EmbedDocument(const std::filesystem::path& document, const std::filesystem::path& out,
                  std::optional<std::filesystem::path> player) {
    try {
        std::vector<std::uint8_t> documentBytes = docwriter::ReadFile(document);
        if (!docwriter::LooksLikeDocument(documentBytes)) {
            std::cerr << "zel: " << document.string()
                      << ": not a compiled document (unknown format identifier or magic)\n";
            return 1;
        }
        std::vector<std::uint8_t> playerBytes = ReadPlayer(player);
        docwriter::WriteFile(out, docwriter::Embed(playerBytes, documentBytes), kExecutableMode);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "zel: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace zel
