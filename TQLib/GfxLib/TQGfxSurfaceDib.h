// The pixels of a locked surface: the locked rectangle in the surface's own
// coordinates, its pixel format, the flags the lock was asked with, and the
// address of the rectangle's top-left pixel.
#pragma once

#include <cstdint>

#include "GfxLib/TQPixelFormat.h"
#include "platform/Win32.h"

struct TQGfxSurfaceDib {
    RECT rect;
    TQPixelFormat format;
    uint32_t flags;
    uint8_t* bits;

    TQGfxSurfaceDib(const RECT& lockedRect, const TQPixelFormat& pixelFormat, uint32_t lockFlags, void* topLeft);
    // Over a DIB section's pixels, whichever way its rows run; `rect` is the
    // area the DIB holds, its top-left pixel being the DIB's first column of
    // its top row.
    TQGfxSurfaceDib(const BITMAPINFO& header, void* dibBits, const RECT& lockedRect, uint32_t lockFlags);

    // Pixels of fewer than 8 bits give the byte that holds them.
    uint8_t* PixelAddress(LONG x, LONG y) const {
        return bits + (x - rect.left) * format.bitsPerPixel / 8 + (y - rect.top) * format.pitch;
    }
};
