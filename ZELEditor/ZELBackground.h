// The layer drawn behind all sprites: a colour, an image (stretched,
// centred, tiled or fitted), a pattern of several colours, or the desktop
// as it looked when the show started. It also carries the sound played
// while the show runs.
#pragma once

#include <cstdint>

#include "ZELBehaviourSoundsDataItem.h"
#include "ZELStaticLayer.h"
#include "foundation/TQArray.h"
#include "foundation/TQAutoPtr.h"

class TQDIBSurface;
class TQGfxSession;
class TQGfxSurface;
class TQMaskDIBBuffer;
class TQMetaFile;
class TQPalette;

class ZELBackground : public ZELStaticLayer {
public:
    enum FillKind : int32_t { kColour = 1, kImage = 2, kPattern = 3, kDesktop = 4 };
    enum ImageMode : int32_t { kStretched = 0, kCentred = 1, kTiled = 2, kFitted = 3 };
    // The ramp of a pattern holds at most this many colours.
    static constexpr int32_t kMaxPatternColours = 501;

    ZELBackground();
    ~ZELBackground() override;

    // Reads the record from the sub-folder with key 1.
    void Load(TQFolderFile& reader) override;
    // Fills `area` of the target; a kind override other than 0 replaces the
    // fill kind for this call.
    void Draw(TQGfxSurface& target, const RECT& area, TQGfxSession* session, int32_t kindOverride) const;
    // Copies the screen as it is now, for the desktop fill; called before
    // the show changes the display.
    void TakeDesktopSnapshot(TQGfxSession* session);
    bool HasDesktopSnapshot() const { return desktopSnapshot.Get() != nullptr; }

    int32_t fillKind = kColour;
    int32_t imageMode = kStretched;
    int32_t patternColourCount = 1;
    TQArray<uint32_t, 8> colours;
    uint32_t imageBackColour = 0;
    int32_t patternKind = 1;
    TQAutoPtr<TQDIBSurface> desktopSnapshot;
    ZELBehaviourSoundsDataItem backgroundSound;

private:
    void ReadPatternColours(TQFolderFile& reader);
    void DrawColour(TQGfxSurface& target, const RECT& area, uint32_t colour) const;
    void DrawImage(TQGfxSurface& target, const RECT& area, TQPalette* palette) const;
    void DrawBitmap(TQGfxSurface& target, const RECT& area, TQMaskDIBBuffer& bitmap, TQPalette* palette) const;
    void DrawMetaFile(TQGfxSurface& target, const RECT& area, const TQMetaFile& metaFile) const;
    void DrawPattern(TQGfxSurface& target, const RECT& area, TQPalette* palette) const;
    void DrawDesktop(TQGfxSurface& target, const RECT& area) const;
    void DrawPlaceholder(TQGfxSurface& target, const RECT& area) const;
    // The destinations of an image of `size` in `area` by the image mode:
    // one rectangle, or every tile of the tiled mode.
    template <class DrawOne>
    void ForEachDestination(const RECT& area, SIZE size, DrawOne drawOne) const;
};
