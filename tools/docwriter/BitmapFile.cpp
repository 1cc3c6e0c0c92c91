#include "docwriter/BitmapFile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace docwriter {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kShortOs2HeaderSize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(Le16(bytes, at)) | std::uint32_t(Le16(bytes, at + 2)) << 16;
}

// The fields of a DIB header that tell where its parts end, wherever the
// header's kind keeps them. Old headers have no compression and no count.
struct DibHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t coloursUsed = 0;
};

// Any size from 40 up is a form of the info header; "BM" already tells a
// bitmap file.
bool IsHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderSize || size == kShortOs2HeaderSize || size >= kInfoHeaderSize;
}

// A file without "BM" is told by its first field alone, so only the sizes
// of the headers that exist count: info, V2, V3, OS/2 2.x, V4 and V5.
bool IsKnownHeaderSize(std::uint32_t size) {
    switch (size) {
    case kCoreHeaderSize: case kShortOs2HeaderSize: case kInfoHeaderSize:
    case 52: case 56: case 64: case 108: case 124: return true;
    default: return false;
    }
}

// The header at `at`, which must lie inside the file.
DibHeader ReadHeader(const std::vector<std::uint8_t>& file, std::size_t at) {
    DibHeader h;
    h.size = Le32(file, at);
    if (!IsHeaderSize(h.size)) throw std::invalid_argument("unknown DIB header size " + std::to_string(h.size));
    if (h.size > file.size() - at) throw std::invalid_argument("the DIB header runs past the end of the file");
    if (h.size == kCoreHeaderSize) {
        h.width = Le16(file, at + 4);
        h.height = Le16(file, at + 6);
        h.bitCount = Le16(file, at + 10);
        return h;
    }
    h.width = std::int32_t(Le32(file, at + 4));
    h.height = std::int32_t(Le32(file, at + 8));
    h.bitCount = Le16(file, at + 14);
    if (h.size == kShortOs2HeaderSize) return h;
    h.compression = Le32(file, at + 16);
    h.sizeImage = Le32(file, at + 20);
    h.coloursUsed = Le32(file, at + 32);
    return h;
}

// The masks that a 40-byte header has after it; longer headers hold them.
std::size_t MaskBytes(const DibHeader& h) {
    if (h.size != kInfoHeaderSize) return 0;
    if (h.compression == kBitFields) return 12;
    if (h.compression == kAlphaBitFields) return 16;
    return 0;
}

// Old headers always have the full table of their depth, in 3-byte entries
// for the core header.
std::uint64_t TableBytes(const DibHeader& h) {
    const std::uint64_t full = h.bitCount <= 8 ? std::uint64_t(1) << h.bitCount : 0;
    const bool old = h.size < kInfoHeaderSize;
    const std::uint64_t entries = old || h.coloursUsed == 0 ? full : h.coloursUsed;
    return entries * (h.size == kCoreHeaderSize ? 3 : 4);
}

bool IsUncompressed(const DibHeader& h) {
    return h.compression == kRgb || h.compression == kBitFields || h.compression == kAlphaBitFields;
}

// Rows of pixels, or the compressed size; never more than the file holds
// from the offset, so that a short file stays short and the reader judges it.
std::size_t PixelBytes(const DibHeader& h, std::size_t available) {
    if (!IsUncompressed(h)) return h.sizeImage != 0 && h.sizeImage <= available ? h.sizeImage : available;
    if (h.width <= 0) return 0;
    const std::uint64_t stride = (std::uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(h.height < 0 ? -h.height : h.height);
    if (stride == 0 || rows > available / stride) return available;
    return std::size_t(stride * rows);
}

std::vector<std::uint8_t> FromBitmapFile(const std::vector<std::uint8_t>& file) {
    if (file.size() < kFileHeaderSize + 4) throw std::invalid_argument("the bitmap file ends in its header");
    const DibHeader h = ReadHeader(file, kFileHeaderSize);
    const std::size_t tableAt = kFileHeaderSize + h.size;
    const std::uint64_t tableBytes = MaskBytes(h) + TableBytes(h);
    if (tableBytes > file.size() - tableAt)
        throw std::invalid_argument("the colour table runs past the end of the file");
    const std::size_t pixelsAt = Le32(file, kPixelOffsetField);
    if (pixelsAt > file.size()) throw std::invalid_argument("the pixel offset lies past the end of the file");

    const auto begin = file.begin();
    std::vector<std::uint8_t> dib(begin + kFileHeaderSize, begin + std::ptrdiff_t(tableAt + tableBytes));
    const std::size_t pixels = PixelBytes(h, file.size() - pixelsAt);
    dib.insert(dib.end(), begin + std::ptrdiff_t(pixelsAt), begin + std::ptrdiff_t(pixelsAt + pixels));
    return dib;
}

}  // namespace

std::vector<std::uint8_t> PackedDibOfBitmap(const std::vector<std::uint8_t>& file) {
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return FromBitmapFile(file);
    if (file.size() < 4 || !IsKnownHeaderSize(Le32(file, 0)))
        throw std::invalid_argument("not a bitmap file (no \"BM\" header), nor a packed DIB");
    ReadHeader(file, 0);
    return file;
}

}  // namespace docwriter
