// Self-playing copies: a document appended to the player's program file,
// closed by a 20-byte trailer (the document's size, then the marker).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace docwriter {

// The trailer for a document of documentSize bytes. Any size can be given,
// so that trailers that lie about their document can be written.
std::vector<std::uint8_t> Trailer(std::uint32_t documentSize);

// player + document + trailer. Throws std::length_error for a document of
// 4 GiB or more.
std::vector<std::uint8_t> Embed(std::span<const std::uint8_t> player,
                                std::span<const std::uint8_t> document);

// True when bytes start like a screensaver document: either format
// identifier followed by the document magic.
bool LooksLikeDocument(std::span<const std::uint8_t> bytes);

}  // namespace docwriter
