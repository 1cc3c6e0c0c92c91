/*
 * Reads the headers in front of a plain metafile's records and works out its natural size and its
 * length in bytes. Headers are copied out with memcpy after a length check, so the input needs no
 * alignment. Sizes are computed in 64 bits and narrowed only once they are known to fit.
 */
#include "GfxLib/TQMetaFileHeader.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/WinGdi.h"

namespace {

// A box 2880 units wide at 1440 units per inch and 96 pixels per inch gives 96 * 2880 / 1440 = 192
// pixels. A box that truncates to 0 pixels counts as unknown.
int NaturalExtent(int low, int high, int unitsPerInch, int pixelsPerInch) {
    if (unitsPerInch == 0) return kTQUnknownSize;
    const int64_t extent = int64_t(pixelsPerInch) * (int64_t(high) - low) / unitsPerInch;
    return TQKnownExtent(0, extent);
}

}  // namespace

int TQKnownExtent(int64_t low, int64_t high) {
    const int64_t extent = high - low;
    if (extent <= 0 || extent > std::numeric_limits<int32_t>::max()) return kTQUnknownSize;
    return int(extent);
}

TQPlaceableInfo TQReadPlaceableHeader(const void* bytes, size_t size, int pixelsPerInchX, int pixelsPerInchY) {
    TQPlaceableInfo info;
    PLACEABLEMETAHEADER header;
    if (size < sizeof header) return info;
    std::memcpy(&header, bytes, sizeof header);
    if (header.key != PLACEABLE_METAFILE_KEY) return info;
    info.present = true;
    info.naturalWidth = NaturalExtent(header.left, header.right, header.inch, pixelsPerInchX);
    info.naturalHeight = NaturalExtent(header.top, header.bottom, header.inch, pixelsPerInchY);
    return info;
}

namespace {

// The byte size the metafile header at `bytes` claims, taken in 64 bits,
// or 0 when it is not a header of 9 words claiming at least itself.
uint64_t ClaimedBytes(const void* bytes, size_t size) {
    METAHEADER header;
    if (size < sizeof header) return 0;
    std::memcpy(&header, bytes, sizeof header);
    constexpr WORD kHeaderWords = sizeof(METAHEADER) / 2;
    if (header.mtHeaderSize != kHeaderWords) return 0;
    // mtSize counts 16-bit words; in 32 bits a claim of 0x80000000 words would wrap to 0 bytes.
    const uint64_t total = uint64_t(header.mtSize) * 2;
    return total < sizeof header ? 0 : total;
}

}  // namespace

size_t TQPlainMetaFileBytes(const void* bytes, size_t size) {
    const uint64_t total = ClaimedBytes(bytes, size);
    return total <= size ? size_t(total) : 0;
}

size_t TQPlaceableCountedMetaFileBytes(const void* bytes, size_t size) {
    const uint64_t total = ClaimedBytes(bytes, size);
    // With 100 bytes left, only a claim of 122 bytes (61 words) is accepted, and the result is
    // 100.
    return total == uint64_t(size) + sizeof(PLACEABLEMETAHEADER) ? size : 0;
}

std::vector<uint8_t> TQMetaFileSizedTo(const void* bytes, size_t size) {
    const auto* first = static_cast<const uint8_t*>(bytes);
    std::vector<uint8_t> copy(first, first + size);
    // The field counts words, so 100 bytes are written as 50. The block must be long enough to
    // hold a METAHEADER, which ClaimedBytes has checked for LoadPlain.
    const uint32_t words = uint32_t(size / 2);
    std::memcpy(copy.data() + offsetof(METAHEADER, mtSize), &words, sizeof words);
    return copy;
}
