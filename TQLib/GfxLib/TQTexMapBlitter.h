// Draws its source through an arbitrary quadrilateral onto the display
// root: the blitter of rotated sprites. The sprite's destination area
// follows the polygon's bounding box.
#pragma once

#include <cstdint>

#include "GfxLib/TQTexMapData.h"
#include "GfxLib/effects/TQMapFunctionBlitter.h"

class TQTexMapBlitter : public TQMapFunctionBlitter, public TQTexMapDataParent {
public:
    // No polygon yet: nothing is drawn until one is set.
    TQTexMapBlitter(TQGfxSurface* source, TQGfxSurface* destination);

    // The area together with the polygon's bounds.
    void Invalidate(const RECT& rect) override;
    // Only the area counts; the polygon says where the pixels go.
    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;
    bool LeavesGaps() override { return true; }

    // Moves the source's destination area to the new bounds.
    void BoundsChanged(const RECT& bounds) override;

    TQTexMapData& GetTexMapData() { return m_texMap; }
    const TQTexMapData& GetTexMapData() const { return m_texMap; }

private:
    TQTexMapData m_texMap;
};
