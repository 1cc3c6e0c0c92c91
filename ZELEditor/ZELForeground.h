// The optional layer laid over the scene: an image, usually with a
// transparent colour, stretched, placed at an anchor, tiled or fitted.
#pragma once

#include <cstdint>

#include "ZELStaticLayer.h"

class TQGfxSurface;
class TQPalette;

class ZELForeground : public ZELStaticLayer {
public:
    enum PlacementMode : int32_t { kStretched = 0, kAnchored = 1, kTiled = 2, kFitted = 3 };
    static constexpr int32_t kCentre = 155;
    // Where the layer paints its transparent pixels.
    static constexpr uint32_t kTransparentColour = 0x00FF00FF;

    // Reads the record from the sub-folder with key 4.
    void Load(TQFolderFile& reader) override;
    // Draws the image into `area` of the target; pixels of the image's
    // transparent colour become magenta. Nothing without an image.
    void Draw(TQGfxSurface& target, const RECT& area, TQPalette* palette) const;
    // The image's transparent colour, -1 when it has none or no image.
    int32_t GetTransparentColour() const;

    bool IsEnabled() const { return enabled; }

    int32_t placementMode = kStretched;
    int32_t anchor = kCentre;
    bool enabled = false;
};
