// DIB surfaces to blit between, with their pixels and masks read and
// written by coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"

namespace effect_test {

// Depth and blit mode are set before Initialise. A failure there is reported with EXPECT, as
// ASSERT cannot be used in a function that returns a value, so the caller still receives the
// surface.
inline std::unique_ptr<TQDIBSurface> MakeSurface(TQGfxSurface* parent, int depth, const RECT& extent,
                                                 int32_t blitMode = TQGfxSurface::kOpaque) {
    auto surface = std::make_unique<TQDIBSurface>(parent, nullptr);
    surface->SetBitsPerPixel(depth);
    if (blitMode == TQGfxSurface::kColourKey)
        surface->SetColourKey(0x00FF00FF);
    else
        surface->SetBlitMode(blitMode);
    EXPECT_TRUE(surface->Initialise(extent));
    return surface;
}

inline uint32_t GetPixel(TQGfxSurface& s, LONG x, LONG y) {
    TQSurfaceLock lock(s);
    uint32_t v = 0;
    std::memcpy(&v, lock->PixelAddress(x, y), size_t(lock->format.bitsPerPixel / 8));
    return v;
}
// The value is a raw pixel in the surface's own format, not a COLORREF: red at 24 bits is
// 0xFF0000. Only its low bytes are stored.
inline void SetPixel(TQGfxSurface& s, LONG x, LONG y, uint32_t v) {
    TQSurfaceLock lock(s);
    std::memcpy(lock->PixelAddress(x, y), &v, size_t(lock->format.bitsPerPixel / 8));
}
inline void FillPixels(TQGfxSurface& s, uint32_t v) {
    const RECT& e = s.GetExtent();
    for (LONG y = e.top; y < e.bottom; ++y)
        for (LONG x = e.left; x < e.right; ++x) SetPixel(s, x, y, v);
}

// A mask element: the bit (0 or 1) or the alpha byte.
inline uint32_t GetMask(TQGfxSurface& s, LONG x, LONG y) {
    // Locking the mask over the surface's extent lets the same x and y address a pixel and its
    // mask element.
    TQMaskLock lock(s.GetMask(), s.GetExtent());
    const uint8_t* p = lock.Get()->PixelAddress(x, y);
    if (lock.Get()->format.bitsPerPixel == 8) return *p;
    return (*p >> (7 - (x - lock.Get()->rect.left) % 8)) & 1;
}
inline void SetMask(TQGfxSurface& s, LONG x, LONG y, uint32_t v) {
    TQMaskLock lock(s.GetMask(), s.GetExtent());
    uint8_t* p = lock.Get()->PixelAddress(x, y);
    if (lock.Get()->format.bitsPerPixel == 8) {
        *p = uint8_t(v);
        return;
    }
    // Any non-zero value sets the bit, so callers can pass 255 for opaque to either kind of mask.
    const uint8_t bit = uint8_t(0x80 >> ((x - lock.Get()->rect.left) % 8));
    *p = v ? uint8_t(*p | bit) : uint8_t(*p & ~bit);
}

}  // namespace effect_test
