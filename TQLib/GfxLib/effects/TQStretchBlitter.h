// Scales the source rectangle onto the destination rectangle, one span
// routine call per destination row, stepping through the source in 16.16
// fixed point, and updates the destination's mask row by row. It draws
// every combination the simple effect blitter has no direct routine for.
#pragma once

#include <cstdint>

#include "GfxLib/TQSpanContext.h"
#include "GfxLib/effects/TQMapFunctionBlitter.h"

class TQBlitLocks;
struct TQGfxSurfaceDib;

class TQStretchBlitter : public TQMapFunctionBlitter {
public:
    using TQMapFunctionBlitter::TQMapFunctionBlitter;

    // The area, together with the source's destination area when that is
    // not its own rectangle.
    void Invalidate(const RECT& rect) override;
    // Throws TQBlitDepthException for a destination depth without map
    // functions. A source rectangle that reaches outside the source's
    // pixels, or a source of another depth than the destination's (other
    // than 24 bits onto 8), draws nothing.
    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;

private:
    struct Geometry;
    bool HasTheMasksItReads(const TQBlitLocks& locks) const;
    void DrawRows(const Geometry& g, TQSpanRoutine routine, uintptr_t value);
    void UpdateMaskRows(const Geometry& g);
};
