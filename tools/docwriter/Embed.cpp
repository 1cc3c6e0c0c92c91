/*
 * Joins a player and a document into one file and recognises a document by its first bytes. The
 * trailer goes last, so a reader can find it from the end of the file and step back over the
 * document by the size it holds.
 */
#include "docwriter/Embed.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "docwriter/ByteWriter.h"
#include "docwriter/Formats.h"

namespace docwriter {

std::vector<std::uint8_t> Trailer(std::uint32_t documentSize) {
    return ByteWriter().U32(documentSize).WriteGuid(kTrailerMarker).Take();
}

std::vector<std::uint8_t> Embed(std::span<const std::uint8_t> player,
                                std::span<const std::uint8_t> document) {
    // Checked before the cast below, which would silently drop the high bits of a larger size.
    if (document.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("document too large for the trailer's 32-bit size");
    ByteWriter out;
    out.Append(player).Append(document);
    out.Append(Trailer(static_cast<std::uint32_t>(document.size())));
    return out.Take();
}

bool LooksLikeDocument(std::span<const std::uint8_t> bytes) {
    // first() and subspan() require the 16 + 4 bytes to be there.
    if (bytes.size() < kIdentifier1.size() + kDocumentMagic.size()) return false;
    auto identifier = bytes.first(kIdentifier1.size());
    bool known = std::ranges::equal(identifier, kIdentifier1) ||
                 std::ranges::equal(identifier, kIdentifier2);
    return known && std::ranges::equal(bytes.subspan(kIdentifier1.size(), kDocumentMagic.size()),
                                       kDocumentMagic);
}

}  // namespace docwriter
