#include "GfxLib/TQMetaFileHeader.h"

#include <cstring>
#include <limits>

#include "platform/WinGdi.h"

namespace {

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

size_t TQPlainMetaFileBytes(const void* bytes, size_t size) {
    METAHEADER header;
    if (size < sizeof header) return 0;
    std::memcpy(&header, bytes, sizeof header);
    constexpr WORD kHeaderWords = sizeof(METAHEADER) / 2;
    if (header.mtHeaderSize != kHeaderWords) return 0;
    const uint64_t total = uint64_t(header.mtSize) * 2;
    if (total < sizeof header || total > size) return 0;
    return size_t(total);
}
