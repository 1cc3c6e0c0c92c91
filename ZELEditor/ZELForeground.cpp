/*
 * Reads the overlay's record and paints its image so that see-through parts end up in one fixed
 * colour. A bitmap gets there by keying out its own transparent colour, a metafile by being drawn
 * over an area already flooded with the fixed one. Draw tests neither the enabled flag nor the
 * placement, so both are left to its caller.
 */
#include "ZELForeground.h"

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQMetaFile.h"
#include "ZELRecordReader.h"
#include "ZELResourceLock.h"
#include "ZELStretchDitter.h"

namespace {
constexpr int32_t kForegroundKey = 4;
constexpr uint32_t kNoKey = 0x00FFFFFF;  // white for both keys: nothing keyed
}  // namespace

void ZELForeground::Load(TQFolderFile& reader) {
    ZELKeyedFolder record(reader, kForegroundKey);
    enabled = ReadFlagOr(reader, false);
    // A disabled record is read no further, so the image and placement keep their earlier values.
    if (!enabled) return;
    image.Read(reader);
    placementMode = ReadFieldOr<int32_t>(reader, kStretched);
    if (placementMode == kAnchored) anchor = ReadFieldOr<int32_t>(reader, kCentre);
}

int32_t ZELForeground::GetTransparentColour() const {
    ZELResourceLock lock(image);
    return lock.GetTransparentColour();
}

void ZELForeground::Draw(TQGfxSurface& target, const RECT& area, TQPalette* palette) const {
    ZELResourceLock lock(image);
    if (!lock.IsLocked()) return;
    TQMaskDIBBuffer bitmap;
    if (OpenBitmap(lock, bitmap)) {
        const RECT source{0, 0, bitmap.GetWidth(), bitmap.GetHeight() < 0 ? -bitmap.GetHeight() : bitmap.GetHeight()};
        uint32_t sourceKey = kNoKey;
        uint32_t targetKey = kNoKey;
        const int32_t colour = lock.GetTransparentColour();
        if (colour != -1) {
            // Colours near the key become the key itself, so the image's
            // edges key out cleanly.
            const uint32_t key = bitmap.ReplaceColourRange(uint32_t(colour), image.Tolerance);
            // A result of -1 names no replacement key, so the image's own transparent colour is
            // used instead.
            sourceKey = key != uint32_t(-1) ? key : uint32_t(colour);
            targetKey = kTransparentColour;
        }
        ZELStretchDitter::Blit(target, bitmap, area, source, sourceKey, targetKey, palette);
        return;
    }
    TQMetaFile metaFile;
    if (!OpenMetaFile(lock, metaFile)) return;
    const TQSurfaceDCScope dc(target);
    if (!dc) return;
    // Whatever the metafile does not paint over keeps this colour and so counts as transparent.
    dc->FillRect(area, kTransparentColour);
    metaFile.Draw(*dc.Get(), area, false);
}
