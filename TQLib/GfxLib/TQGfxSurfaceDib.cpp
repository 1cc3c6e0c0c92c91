#include "GfxLib/TQGfxSurfaceDib.h"

TQGfxSurfaceDib::TQGfxSurfaceDib(const RECT& lockedRect, const TQPixelFormat& pixelFormat, uint32_t lockFlags,
                                 void* topLeft)
    : rect(lockedRect), format(pixelFormat), flags(lockFlags), bits(static_cast<uint8_t*>(topLeft)) {}

TQGfxSurfaceDib::TQGfxSurfaceDib(const BITMAPINFO& header, void* dibBits, const RECT& lockedRect, uint32_t lockFlags)
    : rect(lockedRect), flags(lockFlags), bits(static_cast<uint8_t*>(dibBits)) {
    format.SetFromDibHeader(header);
    // A bottom-up DIB keeps its top row last; the pitch is already negative.
    const LONG height = header.bmiHeader.biHeight;
    if (height > 0) bits -= (height - 1) * format.pitch;
}
