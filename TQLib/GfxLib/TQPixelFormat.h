// How a surface lays out its pixels: the row pitch, the depth and, for
// direct colour, where red, green and blue sit. A shift places an 8-bit
// channel value on its mask: left when positive, right when negative.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

struct TQPixelFormat {
    int32_t pitch = 0;
    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    int32_t redShift = 0;
    uint32_t greenMask = 0;
    int32_t greenShift = 0;
    uint32_t blueMask = 0;
    int32_t blueShift = 0;

    // Trailing zero bits plus one bits minus 8: the shift that lines the
    // top bit of an 8-bit value up with the mask's top bit.
    static int32_t ShiftForMask(uint32_t mask);

    // Stores the masks; the shifts follow from them at 9 bits or more and
    // are 0 for palettised depths.
    void SetMasks(int32_t pitchBytes, int32_t depth, uint32_t red, uint32_t green, uint32_t blue);

    // From a DIB header: the masks after it for BI_BITFIELDS, otherwise the
    // defaults of its depth (5-5-5 at 15 and 16 bits). Rows of a bottom-up
    // DIB run backwards in memory, so its pitch is negative.
    void SetFromDibHeader(const BITMAPINFO& header);

    // 16 bits with a 5-bit green count as 15, as every depth test wants it.
    int32_t GetEffectiveBitsPerPixel() const;

    // The colour's red, green and blue bytes placed on the masks.
    uint32_t PixelFromColour(COLORREF colour) const;
};
