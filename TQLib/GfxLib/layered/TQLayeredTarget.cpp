/*
 * Builds the memory a layered image is decoded into and tells whether a single pixel shows. Create
 * starts from an empty object and sets the width and the other size fields only after its buffers
 * exist, so a refused request leaves IsEmpty true.
 */
#include "GfxLib/layered/TQLayeredTarget.h"

#include <algorithm>
#include <cstring>

#include "GfxLib/TQPackedDib.h"

namespace {

bool IsDibDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace

bool TQLayeredTarget::Create(int width, int height, int bitCount, const RGBQUAD* table, int colours,
                             TQLayeredPlane plane) {
    *this = TQLayeredTarget();
    if (width < 1 || height < 1 || width > kTQLayeredMaxSide || height > kTQLayeredMaxSide) return false;
    if (int64_t(width) * height > kTQLayeredMaxPixels || !IsDibDepth(bitCount)) return false;
    colours = std::clamp(colours, 0, 256);
    // One table entry is reserved even for zero colours, so the block is at least as large as a
    // BITMAPINFO.
    m_info.assign(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(std::max(colours, 1)), 0);
    BITMAPINFOHEADER header = TQMakeDibHeader(width, -height, bitCount);
    header.biClrUsed = DWORD(colours);
    std::memcpy(m_info.data(), &header, sizeof header);
    if (colours > 0) std::memcpy(Info()->bmiColors, table, sizeof(RGBQUAD) * size_t(colours));
    m_stride = int(TQDibStride(width, bitCount));
    m_pixels.assign(size_t(m_stride) * size_t(height), 0);
    if (plane != TQLayeredPlane::kNone) {
        const int bits = plane == TQLayeredPlane::kMask1 ? 1 : 8;
        m_planeStride = int(TQDibStride(width, bits));
        // A new plane shows the whole image until a chunk says otherwise.
        m_planeBytes.assign(size_t(m_planeStride) * size_t(height), 0xFF);
    }
    m_width = width;
    m_height = height;
    m_bitCount = bitCount;
    m_colourCount = colours;
    m_plane = plane;
    return true;
}

bool TQLayeredTarget::IsOpaque(int x, int y) const {
    switch (m_plane) {
    // For x = 10 this tests byte 1 against 0x80 >> 2 = 0x20, the third pixel from the left in that
    // byte.
    case TQLayeredPlane::kMask1: return (PlaneRow(y)[x / 8] & (0x80 >> (x % 8))) != 0;
    case TQLayeredPlane::kAlpha8: return PlaneRow(y)[x] != 0;
    default: return true;
    }
}
