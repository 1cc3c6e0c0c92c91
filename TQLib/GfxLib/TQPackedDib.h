// Validation and layout of packed device-independent bitmaps: a
// BITMAPINFOHEADER (or a V4/V5 header, read by its biSize), an optional
// BI_BITFIELDS mask triple, the colour table and the pixels, in one block.
// Blocks with an older header are widened to that form first
// (TQWidenOldDibHeader).
//
// Packed DIBs come from documents and files, so nothing in a header is
// trusted until it has been checked against the size of its block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinGdi.h"

// Where the parts of a packed DIB lie, as offsets from its first byte.
struct TQPackedDibLayout {
    uint32_t headerSize = 0;         // biSize: 40, or larger for V4/V5 headers
    uint32_t maskBytes = 0;          // 12 for BI_BITFIELDS after a 40-byte header
    uint32_t colourCount = 0;        // colour table entries that pixels can index
    uint32_t colourTableOffset = 0;  // headerSize + maskBytes
    uint32_t bitsOffset = 0;         // after the whole colour table, even a longer one
    uint32_t stride = 0;             // bytes per row (uncompressed DIBs)
    uint32_t imageSize = 0;          // stride x |height|, or biSizeImage for RLE
    bool compressed = false;         // BI_RLE4 or BI_RLE8: rows are runs, not strides
};

// Bytes per row of a DIB: bitCount x width bits rounded up to 32-bit words.
uint64_t TQDibStride(int64_t width, int bitCount);

// The header of an uncompressed DIB of this size and depth (a negative
// height for top-down rows); the colour table that follows is the caller's.
BITMAPINFOHEADER TQMakeDibHeader(int width, int height, int bitCount);

// The colour table entries that follow a header: biClrUsed, or 2^bitCount
// when that is 0 and the depth is 8 bits or less.
uint64_t TQDibColourCount(const BITMAPINFOHEADER& header);

// Checks a packed DIB against the `size` bytes of its block and, when it is
// sound, fills `layout`. Refused: a header shorter than 40 bytes or longer
// than the block, planes other than 1, a bit count other than 1, 4, 8, 16,
// 24 or 32, a width of 0 or less, a height of 0, a compression other than
// BI_RGB, BI_BITFIELDS (16 and 32 bits), BI_RLE8 (8 bits) or BI_RLE4 (4 bits),
// and any part that lies outside the block. RLE data must be bottom-up and its
// biSizeImage must fit the block. BI_BITFIELDS masks sit right after the first
// 40 bytes, so with that compression the header is either 40 bytes or at least
// a V4 one. A colour table longer than the depth can index (biClrUsed above
// 2^bitCount, as some writers leave it) is accepted: the pixels follow the
// whole table, and only its first 2^bitCount entries give colours.
bool TQGetPackedDibLayout(const void* data, size_t size, TQPackedDibLayout& layout);

bool TQValidatePackedDib(const void* data, size_t size);

// The old headers: the 12-byte core header (16-bit width and height, 3-byte
// blue-green-red colour entries) and the 16-byte OS/2 2.x header cut short
// after its bit count (32-bit width and height, 4-byte entries). Neither has
// a compression or a colour count, so the pixels are plain rows after a full
// table of 2^bitCount entries (none at 24 bits). The bit count must be 1, 4,
// 8 or 24, and the height positive as a 32-bit number: old rows are always
// bottom-up.
//
// The size of the block that widening this one gives, or 0 when it does not
// start with such a header, or its table does not fit in `size` bytes.
size_t TQWidenedDibSize(const void* data, size_t size);
// Writes the TQWidenedDibSize bytes of the widened block to `out`: a 40-byte
// BITMAPINFOHEADER with the same size, planes and depth (BI_RGB, biClrUsed
// 0), the colours as RGBQUAD entries, then every byte that followed the old
// table, unchanged. False, writing nothing, when there is nothing to widen.
bool TQWidenOldDibHeader(const void* data, size_t size, void* out);

// The three channel masks of a DIB of 16 or 32 bits: from BI_BITFIELDS when
// present (after a 40-byte header, or inside a V4/V5 header), otherwise
// 5-5-5 for 16 bits and 8-8-8 for 32 bits. The header must have passed
// TQGetPackedDibLayout (or belong to memory this program made).
struct TQDibChannelMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};
TQDibChannelMasks TQGetDibChannelMasks(const BITMAPINFOHEADER* header);
