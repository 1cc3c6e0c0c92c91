// Byte facts of the compiled container format, shared by its reader parts.
#pragma once

#include <cstdint>

// Format identifiers, as GUIDs in Windows byte order (first three groups
// little-endian). The second marks files their producer calls compressed;
// both are read the same way.
inline constexpr uint8_t kTQContainerId[16] = {0xD0, 0xD9, 0x61, 0xCC, 0x2F, 0xF5, 0xD8, 0x4F,
                                               0x90, 0xA6, 0x78, 0xA8, 0x13, 0xFF, 0x9E, 0x07};
inline constexpr uint8_t kTQCompressedContainerId[16] = {
    0x18, 0xE0, 0x97, 0x2C, 0xC6, 0x26, 0x4A, 0x4F,
    0xB8, 0x84, 0x56, 0xD1, 0x9C, 0x68, 0xD2, 0xE3};

// Identifier, application magic, version and folder count.
constexpr uint32_t kTQContainerHeaderSize = 28;
constexpr uint32_t kTQAbsentFolder = 0xFFFFFFFF;

// Item header: payload size in bits 0-29, and two kind bits.
constexpr uint32_t kTQItemSizeMask = 0x3FFFFFFF;
constexpr uint32_t kTQItemKeyless = 0x40000000;
constexpr uint32_t kTQItemData = 0x80000000;
