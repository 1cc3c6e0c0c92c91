// Puts a scene bitmap onto a target at a size, with a transparent colour, in
// any display depth: layer images onto layer surfaces, frame images onto the
// frame buffer's strips. 8-bit targets get the picture reduced to the palette
// by error diffusion; deeper ones let GDI stretch and convert.
//
// Two colours carry transparency. The source key (-1: none) is the image's
// colour that must not be drawn; its pixels are painted in the target key,
// the colour that stands for transparency on the target (-1: none). Genuine
// pixels of the target key's colour are nudged to a neighbour so that they
// stay visible.
//
// Nothing is kept between calls. Every failure is traced and swallowed.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TQGfxDC;
class TQGfxSurface;
class TQMaskDIBBuffer;
class TQPalette;

class ZELStretchDitter {
public:
    ZELStretchDitter() = delete;

    // The source rectangle is given as StretchDIBits takes it. 8-bit
    // targets need a palette; without one nothing is drawn.
    static void Blit(TQGfxSurface& surface, const TQMaskDIBBuffer& image, const RECT& destination,
                     const RECT& source, uint32_t sourceKey, uint32_t targetKey, TQPalette* palette);
    static void Blit(TQGfxDC& dc, const TQMaskDIBBuffer& image, const RECT& destination, const RECT& source,
                     uint32_t sourceKey, uint32_t targetKey, TQPalette* palette);
    // The source rectangle mapped onto the quadrilateral of `corners`: the
    // source's top-left, top-right, bottom-right and bottom-left. The rest
    // of the corners' bounding box is painted in the target key.
    static void BlitRotated(TQGfxDC& dc, const TQMaskDIBBuffer& image, const POINT corners[4], const RECT& source,
                            uint32_t sourceKey, uint32_t targetKey, TQPalette* palette);
};
