// Packed DIBs made in memory for tests: a header, the masks and colour table
// it implies, and zeroed pixels, with fields that tests may then falsify.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RealData.h"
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

inline uint32_t TableEntries(const DibSpec& shape) {
    if (shape.colourCount != 0) return shape.colourCount;
    return shape.bitCount <= 8 ? 1u << shape.bitCount : 0;
}

inline uint32_t StrideOf(const DibSpec& shape) {
    return (uint32_t(shape.width) * shape.bitCount + 31) / 32 * 4;
}

// The offset of the pixels in a DIB made by MakeDib.
inline size_t BitsOffsetOf(const DibSpec& shape) {
    const bool masks = shape.compression == BI_BITFIELDS && shape.headerSize == 40;
    return shape.headerSize + (masks ? 12 : 0) + 4 * size_t(TableEntries(shape));
}

inline std::vector<uint8_t> MakeDib(const DibSpec& shape) {
    const int64_t rows = shape.height < 0 ? -int64_t(shape.height) : shape.height;
    const size_t pixels = shape.sizeImage != 0 ? shape.sizeImage : size_t(StrideOf(shape) * rows);
    std::vector<uint8_t> dib(BitsOffsetOf(shape) + pixels, 0);
    BITMAPINFOHEADER h{};
    h.biSize = shape.headerSize;
    h.biWidth = shape.width;
    h.biHeight = shape.height;
    h.biPlanes = 1;
    h.biBitCount = shape.bitCount;
    h.biCompression = shape.compression;
    h.biSizeImage = shape.sizeImage;
    h.biClrUsed = shape.colourCount;
    std::memcpy(dib.data(), &h, sizeof h);
    if (shape.compression == BI_BITFIELDS) {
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
    return testing_support::RealDataPath(relative);
}
