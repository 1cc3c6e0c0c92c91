// Draws a DirectDraw surface onto its parent with DirectDraw's own Blt,
// stretching when the sizes differ and keyed by the source's colour key in
// colour-key mode. No clipper is attached, so the rectangles are clipped to
// the area first, the source in proportion to the destination.
#pragma once

#include "GfxLib/TQGfxBlitter.h"

class TQDXSurface;

class TQDXBlitter : public TQGfxBlitter {
public:
    TQDXBlitter(TQDXSurface* source, TQGfxSurface* destination);

    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;
    bool CanBlit() override { return true; }

    // Narrows `destination` to `area` and `source` by the same proportion
    // (integer arithmetic, truncating).
    static void ClipProportionally(RECT& source, RECT& destination, const RECT& area);

private:
    TQDXSurface* m_dxSource;  // not owned; the source as a DirectDraw surface
};
