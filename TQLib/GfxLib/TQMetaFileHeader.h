// What the headers of a metafile tell before it is played: the natural size
// of a placeable Windows metafile and the checked extent of the metafile
// that follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kTQUnknownSize = -1;

// The 22-byte placeable header, when `bytes` starts with one.
struct TQPlaceableInfo {
    bool present = false;
    int naturalWidth = kTQUnknownSize;
    int naturalHeight = kTQUnknownSize;
};

// The natural size in pixels at the given resolution: the bounding box
// over the units per inch, truncated. Unknown when the units per inch are 0
// or the box is empty or reversed.
TQPlaceableInfo TQReadPlaceableHeader(const void* bytes, size_t size, int pixelsPerInchX, int pixelsPerInchY);

// Bytes of the Windows metafile at `bytes` by its own header (the 32-bit
// count of words at offset 6, taken in 64 bits), or 0 when the header is not
// one of 9 words or claims more than `size` bytes or less than itself.
size_t TQPlainMetaFileBytes(const void* bytes, size_t size);

// Some writers count the placeable header in the size of the metafile that
// follows it, which then claims exactly 22 bytes more than it has. The
// bytes it has (`size`) for such a header, or 0 for any other: a metafile
// cut short by any other amount is truncated.
size_t TQPlaceableCountedMetaFileBytes(const void* bytes, size_t size);
// A copy of the metafile at `bytes` whose header says its `size` bytes.
std::vector<uint8_t> TQMetaFileSizedTo(const void* bytes, size_t size);

// Width or height of the bounds of an enhanced metafile, or unknown when it
// is 0 or less (as the bounds of an empty picture are).
int TQKnownExtent(int64_t low, int64_t high);
