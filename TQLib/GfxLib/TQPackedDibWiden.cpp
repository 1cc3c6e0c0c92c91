// Old packed-DIB headers turned into the 40-byte info-header form, once, so
// that every reader of packed DIBs knows only that form.
#include <cstring>
#include <limits>

#include "GfxLib/TQPackedDib.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kShortOs2HeaderSize = 16;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// What an old header says, and where its parts lie.
struct OldHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t headerSize = 0;
    uint32_t entryBytes = 0;  // of one colour entry
    uint32_t colours = 0;
};

bool IsOldDepth(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24; }

bool ReadOldHeader(const uint8_t* p, size_t size, OldHeader& h) {
    if (p == nullptr || size < kCoreHeaderSize) return false;
    h.headerSize = Read32(p);
    if (h.headerSize == kCoreHeaderSize) {
        h.width = Read16(p + 4);
        h.height = Read16(p + 6);
        h.planes = Read16(p + 8);
        h.bitCount = Read16(p + 10);
        h.entryBytes = 3;
    } else if (h.headerSize == kShortOs2HeaderSize && size >= kShortOs2HeaderSize) {
        h.width = Read32(p + 4);
        h.height = Read32(p + 8);
        h.planes = Read16(p + 12);
        h.bitCount = Read16(p + 14);
        h.entryBytes = 4;
    } else {
        return false;
    }
    // Old rows are bottom-up whatever the number says: a height that would
    // read as negative in the 32-bit form cannot be carried over.
    constexpr uint32_t kMaxSide = uint32_t(std::numeric_limits<int32_t>::max());
    if (!IsOldDepth(h.bitCount) || h.width > kMaxSide || h.height > kMaxSide) return false;
    h.colours = h.bitCount <= 8 ? 1u << h.bitCount : 0;
    return uint64_t(h.headerSize) + uint64_t(h.colours) * h.entryBytes <= size;
}

size_t OldPartBytes(const OldHeader& h) { return size_t(h.headerSize) + size_t(h.colours) * h.entryBytes; }

size_t NewPartBytes(const OldHeader& h) { return sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(h.colours); }

}  // namespace

size_t TQWidenedDibSize(const void* data, size_t size) {
    OldHeader h;
    if (!ReadOldHeader(static_cast<const uint8_t*>(data), size, h)) return 0;
    return NewPartBytes(h) + (size - OldPartBytes(h));
}

bool TQWidenOldDibHeader(const void* data, size_t size, void* out) {
    const auto* in = static_cast<const uint8_t*>(data);
    OldHeader h;
    if (out == nullptr || !ReadOldHeader(in, size, h)) return false;
    auto* bytes = static_cast<uint8_t*>(out);
    BITMAPINFOHEADER info = TQMakeDibHeader(int(h.width), int(h.height), h.bitCount);
    info.biPlanes = h.planes;
    std::memcpy(bytes, &info, sizeof info);
    uint8_t* table = bytes + sizeof info;
    for (uint32_t i = 0; i < h.colours; ++i) {
        const uint8_t* entry = in + h.headerSize + size_t(i) * h.entryBytes;
        // Blue, green, red; the fourth byte of an OS/2 entry carries no colour.
        const RGBQUAD colour{entry[0], entry[1], entry[2], 0};
        std::memcpy(table + sizeof colour * i, &colour, sizeof colour);
    }
    const size_t rest = size - OldPartBytes(h);
    if (rest > 0) std::memcpy(bytes + NewPartBytes(h), in + OldPartBytes(h), rest);
    return true;
}
