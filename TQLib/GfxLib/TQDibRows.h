// Reading and writing single pixels in a DIB row, for the buffer operations
// that walk whole images. Indexed pixels are MSB-first within their byte;
// direct pixels are little-endian words of 2, 3 or 4 bytes.
#pragma once

#include <cstdint>

namespace tqdib {

inline uint32_t ReadIndex(const uint8_t* row, int x, int bitCount) {
    switch (bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return row[x];
    }
}

inline void WriteIndex(uint8_t* row, int x, int bitCount, uint32_t index) {
    switch (bitCount) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t(index & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? uint8_t((byte & 0xF0) | (index & 0x0F)) : uint8_t((byte & 0x0F) | ((index & 0x0F) << 4));
        break;
    }
    default: row[x] = uint8_t(index);
    }
}

inline uint32_t ReadDirect(const uint8_t* row, int x, int bytesPerPixel) {
    const uint8_t* p = row + x * bytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < bytesPerPixel; ++i) value |= uint32_t(p[i]) << (8 * i);
    return value;
}

inline void WriteDirect(uint8_t* row, int x, int bytesPerPixel, uint32_t value) {
    uint8_t* p = row + x * bytesPerPixel;
    for (int i = 0; i < bytesPerPixel; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace tqdib
