// One picture of an actor's animation: its duration and its geometry
// settings (fixed or percentage size, rotation, source rectangle, offset,
// mirroring), turned into sizes and rotated corners. The kinds draw an
// image or metafile, rich text or a vector shape onto a drawing context;
// the frame buffer draws each frame once, at scale 1, on the key colour.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TQFolderFile;
class TQGfxDC;
class TQPalette;

class ZELActorFrame {
public:
    enum Type : int32_t { kImage = 0, kText = 1, kShape = 2 };
    enum Flag : int32_t {
        kFixedSize = 0x1,
        kPercentSize = 0x2,
        kRotation = 0x4,
        kPercentField = 0x8,
        kSourceRect = 0x10,
        kOffset = 0x20,
        kVectorScale = 0x40,  // shapes only: scaled as vectors, not as a bitmap
        kMirrorVertical = 0x80,
        kMirrorHorizontal = 0x100,
    };

    virtual ~ZELActorFrame() = default;
    virtual ZELActorFrame* Clone() const = 0;
    virtual int32_t GetType() const = 0;
    // The size the frame occupies: the rotated bounding box's with rotation
    // on, else the scaled size. `context` measures text and may be null.
    virtual void GetSize(SIZE& size, TQGfxDC* context);
    // The shift inside the actor; (0, 0) without the offset flag.
    virtual void GetOffset(POINT& point) const;
    // Draws the frame's top-left corner at (x, y), scaled, inside `clip`;
    // `key` is the colour that stands for transparent on the context and
    // `palette` (may be null) the one to select on it.
    virtual void Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
                      int32_t reserved, TQPalette* palette) = 0;
    // Only image frames name a source.
    virtual void SetSourceName(const char* name);
    // The natural size of the content.
    virtual void GetContentSize(SIZE& size, TQGfxDC* context) = 0;
    // The source rectangle's size with the source flag, else the content's.
    virtual void GetNativeSize(SIZE& size, TQGfxDC* context);
    // The fixed size, the native size scaled by percent, or the native size;
    // never negative.
    virtual void GetScaledSize(SIZE& size, TQGfxDC* context);
    // The bounding box of the scaled size turned by the angle, and its four
    // corners (top-left, top-right, bottom-right, bottom-left of the
    // unturned frame) when `corners` is given. Clears the angle when the
    // rotation flag is off.
    virtual void GetRotatedBounds(RECT& rect, TQGfxDC* context, POINT* corners);
    virtual void Load(TQFolderFile& reader) = 0;

    // Reads one frame record, of any kind, from the next sub-folder; the
    // caller owns the frame. An unknown frame type is corrupt data.
    static ZELActorFrame* Create(TQFolderFile& reader);

    // The blitters draw a rectangle with reversed edges mirrored.
    static void MirrorRect(int32_t flags, RECT& rect);
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    static void MirrorCorners(int32_t flags, POINT corners[4]);
    void MirrorRect(RECT& rect) const { MirrorRect(flags, rect); }
    void MirrorCorners(POINT corners[4]) const { MirrorCorners(flags, corners); }

    int32_t GetDuration() const { return duration; }
    int32_t GetFlags() const { return flags; }
    bool HasFlag(int32_t flag) const { return (flags & flag) != 0; }
    // The angle only counts with the rotation flag.
    int32_t GetEffectiveAngle() const { return HasFlag(kRotation) ? angle : 0; }

    int32_t duration = 60;
    int32_t flags = 0;
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t angle = 0;
    int32_t percent = 100;
    RECT sourceRect{0, 0, 0, 0};
    int32_t offsetX = 0;
    int32_t offsetY = 0;

protected:
    ZELActorFrame() = default;
    ZELActorFrame(const ZELActorFrame&) = default;
    ZELActorFrame& operator=(const ZELActorFrame&) = default;

    // The fields every kind starts with, from their own sub-folder.
    void LoadBase(TQFolderFile& reader);
};
