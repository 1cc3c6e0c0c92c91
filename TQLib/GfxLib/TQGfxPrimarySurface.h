// What the display surface offers its session: the display palette, and a
// refresh of everything on the screen once the palette has changed.
#pragma once

class TQGfxDrawContext;
class TQGfxPalette;

class TQGfxPrimarySurface {
public:
    virtual ~TQGfxPrimarySurface() = default;
    virtual void SetPalette(TQGfxPalette* palette) = 0;
    virtual void Refresh() = 0;

protected:
    // InvalidateAll on `root` and, depth first, on everything drawn on it:
    // the usual body of Refresh.
    static void RefreshTree(TQGfxDrawContext& root);
};
