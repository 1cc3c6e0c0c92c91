// Fixed byte values of the compiled container and document formats.
#pragma once

#include <array>
#include <cstdint>

namespace docwriter {

using Guid = std::array<std::uint8_t, 16>;
using Magic = std::array<std::uint8_t, 4>;

// Format identifiers, in the Windows GUID byte order (first three groups
// little-endian). The second one marks files that their producer calls
// compressed; readers treat both alike.
inline constexpr Guid kIdentifier1 = {0xD0, 0xD9, 0x61, 0xCC, 0x2F, 0xF5, 0xD8, 0x4F,
                                      0x90, 0xA6, 0x78, 0xA8, 0x13, 0xFF, 0x9E, 0x07};
inline constexpr Guid kIdentifier2 = {0x18, 0xE0, 0x97, 0x2C, 0xC6, 0x26, 0x4A, 0x4F,
                                      0xB8, 0x84, 0x56, 0xD1, 0x9C, 0x68, 0xD2, 0xE3};

// Marker that closes the trailer of a document appended to a player.
inline constexpr Guid kTrailerMarker = {0x80, 0x3A, 0x72, 0xED, 0xF3, 0xBF, 0xD2, 0x11,
                                        0x80, 0x8B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

inline constexpr Magic kDocumentMagic = {'Z', 'E', 'L', '2'};
inline constexpr std::uint32_t kCurrentVersion = 0x2040006;

// Container header: identifier, magic, version, folder count; the folder
// table follows.
inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::size_t kTrailerSize = 20;
inline constexpr std::uint32_t kAbsentFolder = 0xFFFFFFFF;

// Item header bits.
inline constexpr std::uint32_t kDataItemBit = 0x80000000;
inline constexpr std::uint32_t kKeylessBit = 0x40000000;
inline constexpr std::uint32_t kPayloadSizeMask = 0x3FFFFFFF;

// Top-level folders of a screensaver document.
inline constexpr std::uint32_t kBackgroundFolder = 1;
inline constexpr std::uint32_t kTimelineFolder = 2;
inline constexpr std::uint32_t kSettingsFolder = 3;
inline constexpr std::uint32_t kForegroundFolder = 4;
inline constexpr std::uint32_t kSpriteSetsFolder = 5;

}  // namespace docwriter
