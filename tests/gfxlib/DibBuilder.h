// Packed DIBs made in memory for tests: a header, the masks and colour table
// it implies, and zeroed pixels, with fields that tests may then falsify.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/WinGdi.h"

struct DibSpec {
    int32_t width = 4;
    int32_t height = 4;
    uint16_t bitCount = 8;
    uint32_t compression = BI_RGB;
    uint32_t colourCount = 0;   // written as biClrUsed
    uint32_t headerSize = 40;   // 108 and 124 make V4/V5 headers
    uint32_t sizeImage = 0;     // for RLE data
};

inline uint32_t TableEntries(const DibSpec& spec) {
    if (spec.colourCount != 0) return spec.colourCount;
    return spec.bitCount <= 8 ? 1u << spec.bitCount : 0;
}

inline uint32_t StrideOf(const DibSpec& spec) {
    return (uint32_t(spec.width) * spec.bitCount + 31) / 32 * 4;
}

// The offset of the pixels in a DIB made by MakeDib.
inline size_t BitsOffsetOf(const DibSpec& spec) {
    const bool masks = spec.compression == BI_BITFIELDS && spec.headerSize == 40;
    return spec.headerSize + (masks ? 12 : 0) + 4 * size_t(TableEntries(spec));
}

inline std::vector<uint8_t> MakeDib(const DibSpec& spec) {
    const int64_t rows = spec.height < 0 ? -int64_t(spec.height) : spec.height;
    const size_t pixels = spec.sizeImage != 0 ? spec.sizeImage : size_t(StrideOf(spec) * rows);
    std::vector<uint8_t> dib(BitsOffsetOf(spec) + pixels, 0);
    BITMAPINFOHEADER h{};
    h.biSize = spec.headerSize;
    h.biWidth = spec.width;
    h.biHeight = spec.height;
    h.biPlanes = 1;
    h.biBitCount = spec.bitCount;
    h.biCompression = spec.compression;
    h.biSizeImage = spec.sizeImage;
    h.biClrUsed = spec.colourCount;
    std::memcpy(dib.data(), &h, sizeof h);
    if (spec.compression == BI_BITFIELDS) {
        const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(dib.data() + 40, masks, sizeof masks);
    }
    return dib;
}

inline BITMAPINFOHEADER* HeaderOf(std::vector<uint8_t>& dib) {
    return reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
}

inline RGBQUAD* ColoursOf(std::vector<uint8_t>& dib) {
    return reinterpret_cast<RGBQUAD*>(dib.data() + HeaderOf(dib)->biSize);
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string RealData(const std::string& relative) {
    return std::string(ZEL_REALDATA_DIR) + "/" + relative;
}
