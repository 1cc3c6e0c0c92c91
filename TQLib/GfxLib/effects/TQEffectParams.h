// What a direct effect routine gets: the locked pixels and masks of source
// and target, the rectangles, and the palette block of an 8-bit target.
// All rectangles are in the coordinates of the locks: the source rectangle
// in the source's, the destination rectangle and the clip in the target's.
// The destination pixel (x, y) takes the source pixel (source left + x -
// destination left, source top + y - destination top); a mask pixel is read
// where its source pixel is.
#pragma once

#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQSpanContext.h"
#include "platform/Win32.h"

struct TQEffectParams {
    const TQGfxSurfaceDib* source = nullptr;
    const TQGfxSurfaceDib* target = nullptr;
    const TQGfxSurfaceDib* sourceMask = nullptr;  // or null
    const TQGfxSurfaceDib* targetMask = nullptr;  // or null
    RECT sourceRect{0, 0, 0, 0};
    RECT destinationRect{0, 0, 0, 0};
    RECT clip{0, 0, 0, 0};  // only these destination pixels are written
    TQPaletteBlock palette;
};

using TQEffectRoutine = void (*)(const TQEffectParams&);
