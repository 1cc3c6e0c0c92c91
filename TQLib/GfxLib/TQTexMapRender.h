// The affine texture mapper: scan-converts a TQTexMapData polygon row by row
// and hands each row piece to a span routine.
#pragma once

#include <cstdint>

#include "TQSpanContext.h"
#include "TQTexMapData.h"
#include "platform/Win32.h"

// The polygon with the locked pixels it is drawn from and onto.
struct TQTexMapRenderContext {
    const TQTexMapData* polygon = nullptr;
    const uint8_t* source = nullptr;  // texture coordinates count from here
    int32_t sourcePitch = 0;
    const uint8_t* sourceMask = nullptr;  // or null
    int32_t maskPitch = 0;
    uint8_t* destination = nullptr;  // the pixel at destinationOrigin
    int32_t destinationPitch = 0;
    int32_t destinationBytesPerPixel = 0;
    POINT destinationOrigin{0, 0};
    RECT clip{0, 0, 0, 0};  // destination pixels outside are never written
};

struct TQGfxSurfaceDib;

// A context over a locked source and destination: texture coordinates count
// from the source lock's first pixel, and nothing outside `clip` is written
// (the caller keeps it within the destination lock). No source mask.
TQTexMapRenderContext TQMakeRenderContext(const TQTexMapData& polygon, const TQGfxSurfaceDib& source,
                                          const TQGfxSurfaceDib& destination, const RECT& clip);

// Rows run from the top vertex's y to one less than the bottom vertex's y,
// and a row's span from trunc(x) of the left edge to trunc(x) of the right
// edge, inclusive; spans of a single pixel are not drawn. With clampStart a
// span that starts left of the clip starts at the clip instead, its texture
// position advanced by as many pixels; without, the routine gets the whole
// span and clip.left as its clipLeft.
void RenderPolygon(const TQTexMapRenderContext& context, TQSpanRoutine routine, uintptr_t value, bool clampStart);
