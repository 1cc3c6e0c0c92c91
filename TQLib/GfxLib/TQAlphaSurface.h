// The mask or alpha plane of a surface: 1 bit per pixel (the pixel shows
// where the bit is set, leftmost pixel in the byte's top bit) or 8 bits
// (0 transparent to 255 opaque), over the same extent as its surface.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TQGfxDC;
struct TQGfxSurfaceDib;
struct TQPixelFormat;

class TQAlphaSurface {
public:
    virtual ~TQAlphaSurface() = default;
    virtual bool Initialise(const RECT& extent, int32_t depth) = 0;
    virtual void MoveTo(const POINT& point) = 0;
    virtual void GetPixelFormat(TQPixelFormat& format) = 0;
    virtual HDC GetDeviceContext() = 0;
    virtual void ReleaseDeviceContext() = 0;
    // Counted; as the alpha context of the TQGfxDC when asked, so that
    // everything drawn through it lands white.
    virtual TQGfxDC* GetDC(bool asAlpha) = 0;
    virtual void ReleaseDC() = 0;
    // Counted; the record's rect is the extent.
    virtual TQGfxSurfaceDib* Lock(const RECT& rect, uint32_t flags) = 0;
    virtual void Unlock() = 0;
    // The owner's source rectangle, which offsets the mask's device
    // context and locked bits exactly as it does the owner's.
    virtual void SetSourceRect(const RECT& source) = 0;
};
