/*
 * Draws a bitmap by one of three routes, chosen by the target's depth and the two keys. 8-bit
 * targets get a palette picture made at the final size, copied into a surface's memory or sent
 * through a DC. Deeper targets take a plain StretchDIBits when the keys agree, or else a keyed
 * copy that is stretched afterwards. A deeper surface lends its DC and joins the DC route.
 */
#include "ZELStretchDitter.h"

#include <cstdlib>
#include <cstring>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQPalette.h"
#include "ZELStretchDitterSteps.h"

using namespace zel_stretch;

namespace {

// Row y of the destination comes from row y - top of the reduced picture,
// column x from column x - left.
void CopyRows(const TQMaskDIBBuffer& reduced, const RECT& destination, const TQGfxSurfaceDib& dib) {
    if (dib.format.bitsPerPixel != 8) return;
    // Clipping keeps the copy inside the surface, while the offsets below still count from the
    // unclipped destination: with left at -10 the first column copied is column 10 of the reduced
    // picture.
    const RECT clipped = TQIntersectRects(destination, dib.rect);
    if (TQIsRectEmpty(clipped)) return;
    for (LONG y = clipped.top; y < clipped.bottom; ++y) {
        const uint8_t* from = reduced.PixelAddress(clipped.left - destination.left, y - destination.top, nullptr);
        if (from != nullptr) std::memcpy(dib.PixelAddress(clipped.left, y), from, size_t(Width(clipped)));
    }
}

void BlitEightBitSurface(TQGfxSurface& surface, const TQMaskDIBBuffer& image, const RECT& destination,
                         const RECT& source, uint32_t sourceKey, uint32_t targetKey, TQPalette* palette) {
    // A reversed destination draws nothing here, unlike on a DC, since CopyRows cannot mirror.
    if (palette == nullptr || Width(destination) <= 0 || Height(destination) <= 0) return;
    TQMaskDIBBuffer reduced;
    if (!ReduceToPalette(image, source, Width(destination), Height(destination),
                         ResolveSourceKey(image, sourceKey), targetKey, *palette, reduced))
        return;
    // Locked only after the reduction has succeeded, so the surface is held just for the copying.
    const TQSurfaceLock lock(surface);
    if (lock.Get() != nullptr) CopyRows(reduced, destination, *lock.Get());
}

void BlitEightBitDC(TQGfxDC& dc, const TQMaskDIBBuffer& image, const RECT& destination, const RECT& source,
                    uint32_t sourceKey, uint32_t targetKey, TQPalette* palette) {
    if (palette == nullptr) return;
    dc.SelectPalette(palette->GetHPalette());
    dc.RealizePalette();
    // A reversed destination keeps its size; StretchDIBits mirrors it.
    const int width = std::abs(Width(destination)), height = std::abs(Height(destination));
    if (width == 0 || height == 0) return;
    TQMaskDIBBuffer reduced;
    if (!ReduceToPalette(image, source, width, height, sourceKey, targetKey, *palette, reduced)) return;
    // Source and destination have the same size, so GDI does not resample the diffused pixels.
    dc.StretchDIBits(destination, RECT{0, 0, width, height}, reduced.GetBits(), reduced.GetHeader(),
                     DIB_RGB_COLORS, SRCCOPY);
}

// GDI converts the source rectangle to the device's depth 1:1; the keys are
// settled in that copy and the copy is stretched onto the destination.
void BlitKeyedCopy(TQGfxDC& dc, int deviceDepth, const TQMaskDIBBuffer& image, const RECT& destination,
                   const RECT& source, uint32_t callerKey, uint32_t sourceKey, uint32_t targetKey) {
    // 32-bit devices get a 24-bit copy and 15-bit ones a 16-bit copy; other depths stay as they
    // are.
    const int depth = deviceDepth > 24 ? 24 : deviceDepth == 15 ? 16 : deviceDepth;
    const int width = Width(source), height = Height(source);
    if (width <= 0 || height <= 0) return;
    TQDIBSection copy(width, height, depth, nullptr);
    if (!copy.IsValid()) return;
    DrawInto(copy, image, source);
    TQMaskDIBBuffer pixels;
    if (!pixels.Attach(copy.GetInfo(), copy.GetBits())) return;

    // 16-bit pixels keep five bits of blue, so the nudge must cross a step.
    if (targetKey != kTQNoColour) pixels.ReplaceColour(targetKey, NudgedColour(targetKey, depth == 24 ? 1 : 8));
    if (sourceKey != kTQNoColour) {
        // Five bits a channel merge neighbouring colours: blue 8 and blue 9 both become 1. A key
        // sought in a 16-bit copy of an image of another depth could thus hit genuine pixels, so
        // the image itself is consulted instead.
        if (depth != 16 || image.GetBitCount() == 16)
            pixels.ReplaceColour(sourceKey, targetKey);
        else
            MarkKeyPixelsFromImage(image, source, callerKey, targetKey, pixels);
    }
    TQGfxDC copyDC(copy.GetDC(), nullptr);
    copyDC.Blit(dc, nullptr, RECT{0, 0, width, height}, destination);
}

void BlitOntoDC(TQGfxDC& dc, const TQMaskDIBBuffer& image, const RECT& destination, const RECT& source,
                uint32_t callerKey, uint32_t targetKey, TQPalette* palette) {
    if (image.IsEmpty()) return;
    // Both keys travel on to BlitKeyedCopy: the resolved one is compared with pixels of the copy,
    // the caller's one goes with the image.
    const uint32_t sourceKey = ResolveSourceKey(image, callerKey);
    const int deviceDepth = dc.GetDeviceCaps(BITSPIXEL);
    if (deviceDepth == 8)
        BlitEightBitDC(dc, image, destination, source, sourceKey, targetKey, palette);
    else if (sourceKey == targetKey)
        dc.StretchDIBits(destination, source, image.GetBits(), image.GetHeader(), DIB_RGB_COLORS, SRCCOPY);
    else
        BlitKeyedCopy(dc, deviceDepth, image, destination, source, callerKey, sourceKey, targetKey);
}

}  // namespace

void ZELStretchDitter::Blit(TQGfxSurface& surface, const TQMaskDIBBuffer& image, const RECT& destination,
                            const RECT& source, uint32_t sourceKey, uint32_t targetKey, TQPalette* palette) {
    try {
        if (image.IsEmpty()) return;
        // 8-bit pixels are written straight into the surface's memory, so no DC is taken for them.
        if (surface.GetBitsPerPixel() == 8) {
            BlitEightBitSurface(surface, image, destination, source, sourceKey, targetKey, palette);
            return;
        }
        const TQSurfaceDCScope dc(surface);
        // The overload called here catches its own exceptions; the handler below serves the 8-bit
        // route and the taking of the DC.
        if (dc.Get() != nullptr) Blit(*dc.Get(), image, destination, source, sourceKey, targetKey, palette);
    } catch (...) {
        Trace(__LINE__, "Exception thrown in ZELStretchDitter::Blit() (TQGfxSurface)\n");
    }
}

void ZELStretchDitter::Blit(TQGfxDC& dc, const TQMaskDIBBuffer& image, const RECT& destination, const RECT& source,
                            uint32_t sourceKey, uint32_t targetKey, TQPalette* palette) {
    try {
        BlitOntoDC(dc, image, destination, source, sourceKey, targetKey, palette);
    } catch (...) {
        Trace(__LINE__, "Exception thrown in ZELStretchDitter::Blit() (TQGfxDC)\n");
    }
}
