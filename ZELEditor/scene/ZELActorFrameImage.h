// A frame showing an image resource: a bitmap, stretched, turned, keyed and
// dithered through the stretch-dither blits, or a metafile played into the
// frame's place.
#pragma once

#include "ZELResourceRef.h"
#include "scene/ZELActorFrame.h"

class TQMaskDIBBuffer;
class TQMetaFile;
class ZELResourceLock;

class ZELActorFrameImage : public ZELActorFrame {
public:
    // Up to this version the reference has a sub-folder of its own.
    static constexpr uint32_t kLastWrappedReferenceVersion = 0x02040001;
    // A metafile wider or higher than this is fitted into kFittedMetaFileSide.
    static constexpr int32_t kLargestMetaFileSide = 500;
    static constexpr int32_t kFittedMetaFileSide = 200;
    // A metafile that does not know a side takes this.
    static constexpr int32_t kUnknownMetaFileSide = 50;

    ZELActorFrameImage();

    ZELActorFrame* Clone() const override;
    int32_t GetType() const override { return kImage; }
    void Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
              int32_t reserved, TQPalette* palette) override;
    void SetSourceName(const char* name) override;
    // (0, 0) when the resource cannot be loaded.
    void GetContentSize(SIZE& size, TQGfxDC* context) override;
    void Load(TQFolderFile& reader) override;

    ZELResourceRef source;
    int32_t metafileWidth = -1;  // -1 until measured
    int32_t metafileHeight = -1;

private:
    void MeasureMetaFile(const TQMetaFile& metaFile);
    void DrawPlaceholder(TQGfxDC& context, const RECT& clip) const;
    void DrawBitmap(TQGfxDC& context, const ZELResourceLock& lock, TQMaskDIBBuffer& bitmap, double scale, int32_t x,
                    int32_t y, uint32_t key, TQPalette* palette);
    void DrawMetaFile(TQGfxDC& context, const TQMetaFile& metaFile, double scale, int32_t x, int32_t y,
                      const RECT& clip, uint32_t key, TQPalette* palette);
    void DrawMetaFileRotated(TQGfxDC& context, const TQMetaFile& metaFile, double scale, int32_t x, int32_t y,
                             const RECT& clip, uint32_t key, TQPalette* palette);
};
