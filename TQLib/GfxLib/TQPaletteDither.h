// Reduces 24-bit pixels to the indices of one palette, passing half of each
// pixel's quantisation error on to the next pixel of its row.
#pragma once

#include <cstdint>

#include "GfxLib/TQPalette.h"

// Told the range of the work when a dither object is made.
class TQProgressSink {
public:
    virtual ~TQProgressSink() = default;
    virtual void SetRange(int low, int high) = 0;
};

class TQPaletteDither {
public:
    TQPaletteDither(TQPalette* palette, TQProgressSink* progress);

    // Both headers present; with both rectangles, the same width and height;
    // otherwise the same width and absolute height.
    bool CanDither(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination,
                   const RECT* sourceRect, const RECT* destinationRect) const;
    // Writes the palette into the destination's colour table and the indices
    // into its bits. Missing rectangles are the whole source; only the
    // destination rectangle's left and top are used. The rows flip when the
    // two heights have opposite signs.
    bool Dither(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination, const uint8_t* sourceBits,
                uint8_t* destinationBits, const RECT* sourceRect, const RECT* destinationRect);

private:
    void CopyColoursTo(BITMAPINFOHEADER* destination) const;
    void DitherRow(const uint8_t* source, uint8_t* destination, int pixels, const uint8_t* inverseMap) const;

    uint8_t m_colours[kTQMaxPaletteColours][3] = {};  // blue, green, red
    int m_count = 0;
    TQPalette* m_palette;  // not owned
};
