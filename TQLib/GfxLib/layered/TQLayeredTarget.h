// The image a layered image decodes into: a top-down DIB (header, colour
// table and pixel rows in memory this object owns) and, when the image has
// transparency, a plane beside it: one bit per pixel (1 opaque, leftmost
// pixel in the top bit) or one alpha byte per pixel (0 transparent).
//
// Sizes come from files, so they are bounded before anything is allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinGdi.h"

enum class TQLayeredPlane { kNone, kMask1, kAlpha8 };

// Images larger than this on a side, or in all, are refused.
inline constexpr int kTQLayeredMaxSide = 16384;
inline constexpr int64_t kTQLayeredMaxPixels = int64_t(1) << 24;

class TQLayeredTarget {
public:
    // False, leaving the target empty, for a width or height outside
    // 1..kTQLayeredMaxSide, too many pixels, or a bit count other than 1,
    // 4, 8, 16, 24 or 32. `colours` entries of `table` are kept (at most 256).
    bool Create(int width, int height, int bitCount, const RGBQUAD* table, int colours, TQLayeredPlane plane);

    bool IsEmpty() const { return m_width == 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    int Stride() const { return m_stride; }
    int ColourCount() const { return m_colourCount; }
    const RGBQUAD* Colours() const { return Info()->bmiColors; }

    // Header with a negative (top-down) height, then the colour table.
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(m_info.data()); }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_info.data()); }
    uint8_t* Pixels() { return m_pixels.data(); }
    uint8_t* PixelRow(int y) { return m_pixels.data() + int64_t(y) * m_stride; }
    const uint8_t* PixelRow(int y) const { return m_pixels.data() + int64_t(y) * m_stride; }

    TQLayeredPlane Plane() const { return m_plane; }
    int PlaneStride() const { return m_planeStride; }
    uint8_t* PlaneRow(int y) { return m_planeBytes.data() + int64_t(y) * m_planeStride; }
    const uint8_t* PlaneRow(int y) const { return m_planeBytes.data() + int64_t(y) * m_planeStride; }
    // Whether the pixel shows: always without a plane, else a set bit or a
    // non-zero alpha.
    bool IsOpaque(int x, int y) const;

    // Rebuilds a 1-bit mask plane from the pixels: those within `tolerance`
    // of `colour` in every channel (or equal to it, for tolerance 0) become
    // transparent, all others opaque. Nothing happens without a mask plane.
    void MaskFromColour(uint32_t colour, int tolerance);

private:
    std::vector<uint8_t> m_info;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_planeBytes;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    int m_stride = 0;
    int m_colourCount = 0;
    TQLayeredPlane m_plane = TQLayeredPlane::kNone;
    int m_planeStride = 0;
};
