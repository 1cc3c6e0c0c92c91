/*
 * Checks a packed bitmap's header against the size of its block and works out where the masks,
 * colour table and pixels lie. TQGetPackedDibLayout does this in 64-bit arithmetic and fills the
 * layout only after the last check, so a refused block leaves it untouched. The stride and colour
 * count helpers supply its figures, and the channel mask reader relies on its checks having
 * passed.
 */
#include "GfxLib/TQPackedDib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr uint32_t kBitfieldBytes = 12;
// A V4/V5 header keeps its red, green and blue masks right after the
// 40-byte part.
constexpr uint32_t kV4MasksEnd = kInfoHeaderSize + kBitfieldBytes;
constexpr uint64_t kMaxBlockOffset = std::numeric_limits<int32_t>::max();

bool IsSupportedDepth(int bitCount) {
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

bool IsCompressionFor(DWORD compression, int bitCount) {
    switch (compression) {
    case BI_RGB: return true;
    case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    default: return false;
    }
}

uint64_t MaxColours(int bitCount) {
    return bitCount >= 32 ? (uint64_t(1) << 32) : (uint64_t(1) << bitCount);
}

// Pixel bytes: the strides of all rows, or the compressed size for RLE.
bool PixelBytes(const BITMAPINFOHEADER& h, uint64_t& stride, uint64_t& bytes) {
    // RLE rows have no fixed length, so the size must come from biSizeImage, and 0 there is
    // refused.
    stride = TQDibStride(h.biWidth, h.biBitCount);
    if (h.biCompression == BI_RLE4 || h.biCompression == BI_RLE8) {
        if (h.biHeight < 0 || h.biSizeImage == 0) return false;
        bytes = h.biSizeImage;
        return true;
    }
    // Widened before the sign changes, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const int64_t height = h.biHeight;
    // Even the largest 32-bit width and height at 32 bits per pixel stay just below 2^64 here, so
    // the product cannot wrap.
    bytes = stride * uint64_t(height < 0 ? -height : height);
    return true;
}

}  // namespace

uint64_t TQDibStride(int64_t width, int bitCount) {
    if (width <= 0 || bitCount <= 0) return 0;
    // A 24-bit row of 10 pixels has 240 bits, which round up to 8 words, or 32 bytes.
    return (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
}

uint64_t TQDibColourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) return header.biClrUsed;
    if (header.biBitCount <= 8) return uint64_t(1) << header.biBitCount;
    return 0;
}

bool TQGetPackedDibLayout(const void* data, size_t size, TQPackedDibLayout& layout) {
    if (data == nullptr || size < kInfoHeaderSize) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < kInfoHeaderSize || h.biSize > size) return false;
    if (h.biPlanes != 1 || !IsSupportedDepth(h.biBitCount)) return false;
    if (!IsCompressionFor(h.biCompression, h.biBitCount)) return false;
    if (h.biWidth <= 0 || h.biHeight == 0) return false;
    const uint64_t colours = TQDibColourCount(h);

    // A header of 41 to 51 bytes would end in the middle of the masks.
    if (h.biCompression == BI_BITFIELDS && h.biSize != kInfoHeaderSize && h.biSize < kV4MasksEnd)
        return false;
    const uint64_t masks =
        (h.biCompression == BI_BITFIELDS && h.biSize < kV4MasksEnd) ? kBitfieldBytes : 0;
    uint64_t stride = 0, pixels = 0;
    if (!PixelBytes(h, stride, pixels)) return false;
    const uint64_t tableOffset = uint64_t(h.biSize) + masks;
    // An 8-bit image of 10 by 4 with a 40-byte header and biClrUsed 0 has 256 entries, so its
    // pixels start at 40 + 1024 = 1064. Four rows of 12 bytes then need a block of at least 1112
    // bytes; a longer one is accepted.
    const uint64_t bitsOffset = tableOffset + 4 * colours;
    // Offsets stay within 31 bits so that the 32-bit sizes of buffers built
    // on the layout cannot overflow.
    if (bitsOffset > kMaxBlockOffset || pixels > kMaxBlockOffset) return false;
    if (bitsOffset + pixels > size) return false;

    layout.headerSize = h.biSize;
    layout.maskBytes = uint32_t(masks);
    // With biClrUsed 300 at 8 bits the count is capped at 256, while bitsOffset still skips all
    // 300 entries.
    layout.colourCount = uint32_t(std::min(colours, MaxColours(h.biBitCount)));
    layout.colourTableOffset = uint32_t(tableOffset);
    layout.bitsOffset = uint32_t(bitsOffset);
    layout.stride = uint32_t(stride);
    layout.imageSize = uint32_t(pixels);
    layout.compressed = h.biCompression == BI_RLE4 || h.biCompression == BI_RLE8;
    return true;
}

bool TQValidatePackedDib(const void* data, size_t size) {
    TQPackedDibLayout layout;
    return TQGetPackedDibLayout(data, size, layout);
}

TQDibChannelMasks TQGetDibChannelMasks(const BITMAPINFOHEADER* header) {
    if (header->biCompression == BI_BITFIELDS) {
        uint32_t masks[3];
        // Byte 40 is right for both forms: the masks follow a 40-byte header directly and sit at
        // the same place inside a longer one.
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(header) + kInfoHeaderSize, sizeof masks);
        return {masks[0], masks[1], masks[2]};
    }
    if (header->biBitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

// The zeroed biClrUsed means a full table at 8 bits or less, so the caller must leave room for
// 2^bitCount entries.
BITMAPINFOHEADER TQMakeDibHeader(int width, int height, int bitCount) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitCount);
    h.biCompression = BI_RGB;
    return h;
}
