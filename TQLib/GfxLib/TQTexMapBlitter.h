// Draws its source through an arbitrary quadrilateral onto the display
// root: the blitter of rotated sprites. The sprite's destination area
// follows the polygon's bounding box.
#pragma once

#include <cstdint>

#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQTexMapData.h"

class TQTexMapBlitter : public TQGfxBlitter, public TQTexMapDataParent {
public:
    // No polygon yet: nothing is drawn until one is set.
    TQTexMapBlitter(TQGfxSurface* source, TQGfxSurface* destination);

    // The area together with the polygon's bounds.
    void Invalidate(const RECT& rect) override;
    // Only the area counts; the polygon says where the pixels go.
    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;
    bool CanBlit() override { return true; }
    bool LeavesGaps() override { return true; }
    bool IsSoftwareBlitter() override { return true; }

    // Moves the source's destination area to the new bounds.
    void BoundsChanged(const RECT& bounds) override;

    TQTexMapData& GetTexMapData() { return m_texMap; }
    const TQTexMapData& GetTexMapData() const { return m_texMap; }

private:
    // The map-function blitters' level; plain composition keeps it 0.
    int32_t m_level = 0;
    TQTexMapData m_texMap;
};
