// Copies an opaque surface onto its parent through the drawing contexts of
// both, clipped to the area; GDI converts between the pixel formats and
// stretches when the rectangles differ in size.
#pragma once

#include "GfxLib/TQGfxBlitter.h"

class TQGDIBlitter : public TQGfxBlitter {
public:
    using TQGfxBlitter::TQGfxBlitter;

    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;
    bool CanBlit() override { return true; }
    bool IsSoftwareBlitter() override { return true; }
};
