/*
 * Measures and draws a frame whose picture is a bitmap or a metafile taken from a resource. Draw
 * locks the resource, tries it as a bitmap and then as a metafile, and passes it on to the
 * matching method. Bitmaps are blitted straight to the target, stretched or turned. Metafiles are
 * played into the target when upright, but go through a work bitmap when turned. The metafile's
 * size is measured once, on first need, and kept in metafileWidth and metafileHeight, where -1
 * means not yet measured.
 */
#include "scene/ZELActorFrameImage.h"

#include <cstdlib>

#include "GfxLib/TQFitToAspect.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxDCState.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQMetaFile.h"
#include "GfxLib/TQPalette.h"
#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"
#include "ZELResourceFormat.h"
#include "ZELResourceLock.h"
#include "ZELStretchDitter.h"
#include "scene/ZELFrameMath.h"
#include "scene/ZELWorkBitmap.h"

namespace {

// Fills the work bitmap before a metafile is played into it; the rotated blit then treats whatever
// still has this colour as transparent.
constexpr uint32_t kWorkKey = 0x00FF00FF;
constexpr int kPlaceholderPenWidth = 3;

// False covers a failed lock, another format and data that cannot be attached alike, so the caller
// can simply try the next kind.
bool OpenBitmap(const ZELResourceLock& lock, TQMaskDIBBuffer& bitmap) {
    return lock.IsLocked() && lock.GetFormat() == kZELFormatDib &&
           bitmap.Attach(lock.GetData(), size_t(lock.GetSize()));
}

bool OpenMetaFile(const ZELResourceLock& lock, TQMetaFile& metaFile) {
    return lock.IsLocked() && lock.GetFormat() == kZELFormatMetaFile &&
           metaFile.Load(lock.GetData(), size_t(lock.GetSize()), lock.IsEnhancedMetafile());
}

int32_t Scaled(double scale, int32_t value) { return ZELFrameMath::Round(scale * value); }

// Corners of the turned frame, relative to its box, placed at (x, y).
void PlaceCorners(POINT corners[4], const RECT& box, double scale, int32_t x, int32_t y) {
    // The box's top-left corner lands on (x, y). With box.left 25, scale 2 and x 10, a corner at
    // 75 goes to 10 + 2 * 50 = 110.
    for (int i = 0; i < 4; ++i) {
        corners[i].x = ZELFrameMath::Add(x, Scaled(scale, ZELFrameMath::Span(box.left, corners[i].x)));
        corners[i].y = ZELFrameMath::Add(y, Scaled(scale, ZELFrameMath::Span(box.top, corners[i].y)));
    }
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

ZELActorFrameImage::ZELActorFrameImage()
    : source(ZELResourceRef::kExternalFile, "", -1, -1, ZELResourceRef::kTopLeftPixel) {}

ZELActorFrame* ZELActorFrameImage::Clone() const { return new ZELActorFrameImage(*this); }

// Kind, name and index change together; the transparent colour and tolerance of the reference are
// kept.
void ZELActorFrameImage::SetSourceName(const char* name) {
    source.Kind = ZELResourceRef::kContainerFolder;
    source.Name.Assign(name);
    source.Index = -1;
}

void ZELActorFrameImage::Load(TQFolderFile& reader) {
    // The common fields precede the reference in the record, so they have to be read first.
    LoadBase(reader);
    if (reader.GetVersion() <= kLastWrappedReferenceVersion) {
        ZELNextFolder wrapper(reader);
        source.Read(reader);
        return;
    }
    source.Read(reader);
}

void ZELActorFrameImage::GetContentSize(SIZE& size, TQGfxDC*) {
    // The size stays (0, 0) when there is no resource or it opens as neither kind.
    size = SIZE{0, 0};
    if (source.Kind == ZELResourceRef::kNoResource) return;
    ZELResourceLock lock(source);
    TQMaskDIBBuffer bitmap;
    if (OpenBitmap(lock, bitmap)) {
        // A DIB stored top-down has a negative height, hence the absolute value.
        size = SIZE{bitmap.GetWidth(), std::abs(bitmap.GetHeight())};
        return;
    }
    TQMetaFile metaFile;
    if (!OpenMetaFile(lock, metaFile)) return;
    if (metafileWidth == -1 || metafileHeight == -1) MeasureMetaFile(metaFile);
    size = SIZE{metafileWidth, metafileHeight};
}

void ZELActorFrameImage::MeasureMetaFile(const TQMetaFile& metaFile) {
    int32_t width = metaFile.GetNaturalWidth();
    int32_t height = metaFile.GetNaturalHeight();
    if (width == -1) width = kUnknownMetaFileSide;
    if (height == -1) height = kUnknownMetaFileSide;
    // One side over the limit is enough to refit both, which keeps the proportions of the picture.
    if (width > kLargestMetaFileSide || height > kLargestMetaFileSide) {
        RECT fitted{0, 0, kFittedMetaFileSide, kFittedMetaFileSide};
        FitToAspect(fitted, width, height, true);
        width = fitted.right - fitted.left;
        height = fitted.bottom - fitted.top;
    }
    metafileWidth = width;
    metafileHeight = height;
}

void ZELActorFrameImage::Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
                              int32_t, TQPalette* palette) {
    if (palette) context.SelectPalette(palette->GetHPalette());
    ZELResourceLock lock(source);
    // The placeholder appears only when the lock fails; a locked resource that opens as neither
    // kind draws nothing.
    if (!lock.IsLocked()) {
        DrawPlaceholder(context, clip);
        return;
    }
    TQMaskDIBBuffer bitmap;
    if (OpenBitmap(lock, bitmap)) {
        DrawBitmap(context, lock, bitmap, scale, x, y, key, palette);
        return;
    }
    TQMetaFile metaFile;
    if (OpenMetaFile(lock, metaFile)) DrawMetaFile(context, metaFile, scale, x, y, clip, key, palette);
}

void ZELActorFrameImage::DrawPlaceholder(TQGfxDC& context, const RECT& clip) const {
    if (IsEmpty(clip)) return;
    TQGfxDCState state(context);
    context.SetClipRect(clip);
    context.SetPen(kPlaceholderPenWidth, GetSysColor(COLOR_WINDOWTEXT), PS_SOLID);
    // The clip's right and bottom are exclusive, so the lines run on the last pixels inside: a
    // clip from 0 to 100 gets lines at 0 and 99.
    const LONG right = clip.right - 1;
    const LONG bottom = clip.bottom - 1;
    context.Line(clip.left, clip.top, right, clip.top);
    context.Line(right, clip.top, right, bottom);
    context.Line(clip.left, bottom, right, bottom);
    context.Line(clip.left, clip.top, clip.left, bottom);
    state.Restore();
}

void ZELActorFrameImage::DrawBitmap(TQGfxDC& context, const ZELResourceLock& lock, TQMaskDIBBuffer& bitmap,
                                    double scale, int32_t x, int32_t y, uint32_t key, TQPalette* palette) {
    const int32_t height = std::abs(bitmap.GetHeight());
    // Flipping the stored rows swaps the roles of top and bottom: with height 100, a stored top of
    // 10 and bottom of 30 become rows 70 to 90.
    RECT from{0, 0, bitmap.GetWidth(), height};
    // The stored source rectangle counts its rows up from the bottom.
    if (HasFlag(kSourceRect))
        from = RECT{sourceRect.left, ZELFrameMath::Span(sourceRect.bottom, height), sourceRect.right,
                    ZELFrameMath::Span(sourceRect.top, height)};
    if (IsEmpty(from)) return;

    // The resource's own transparent colour comes first, then the one in the reference; a request
    // for the top-left pixel is resolved last, from the bitmap itself. A result of -1 means no
    // transparency.
    int32_t sourceKey = lock.GetTransparentColour();
    if (sourceKey == -1) sourceKey = source.TransparentColour;
    if (sourceKey == ZELResourceRef::kTopLeftPixel) sourceKey = int32_t(bitmap.GetPixel(0, 0));
    if (sourceKey != -1) {
        // Needs the resolved colour as the centre of the tolerance. The colour it returns becomes
        // the key for the blit, unless it returns -1.
        const uint32_t replaced = bitmap.ReplaceColourRange(uint32_t(sourceKey), source.Tolerance);
        if (replaced != uint32_t(-1)) sourceKey = int32_t(replaced);
    }

    if (GetEffectiveAngle() == 0) {
        SIZE size{0, 0};
        GetSize(size, nullptr);
        RECT to{x, y, ZELFrameMath::Add(x, Scaled(scale, size.cx)), ZELFrameMath::Add(y, Scaled(scale, size.cy))};
        // A small scale can round a side to 0, as width 3 at scale 0.1 does; it is widened to one
        // pixel. This must precede MirrorRect, which reverses the edges.
        if (to.right == to.left) to.right = to.left + 1;
        if (to.bottom == to.top) to.bottom = to.top + 1;
        MirrorRect(to);
        ZELStretchDitter::Blit(context, bitmap, to, from, uint32_t(sourceKey), key, palette);
        return;
    }
    POINT corners[4];
    RECT box{0, 0, 0, 0};
    GetRotatedBounds(box, nullptr, corners);
    PlaceCorners(corners, box, scale, x, y);
    // Mirroring after the corners are placed flips the picture along its own axes, within the same
    // turned outline.
    MirrorCorners(corners);
    ZELStretchDitter::BlitRotated(context, bitmap, corners, from, uint32_t(sourceKey), key, palette);
}

void ZELActorFrameImage::DrawMetaFile(TQGfxDC& context, const TQMetaFile& metaFile, double scale, int32_t x,
                                      int32_t y, const RECT& clip, uint32_t key, TQPalette* palette) {
    // An empty source rectangle shows nothing, and would divide below.
    if (HasFlag(kSourceRect) && IsEmpty(sourceRect)) return;
    // DrawMetaFileRotated reads the stored size directly, so it has to be measured before the
    // branch.
    if (metafileWidth == -1 || metafileHeight == -1) MeasureMetaFile(metaFile);
    if (GetEffectiveAngle() != 0) {
        DrawMetaFileRotated(context, metaFile, scale, x, y, clip, key, palette);
        return;
    }
    RECT to{0, 0, 0, 0};
    if (HasFlag(kSourceRect)) {
        SIZE content{0, 0};
        GetContentSize(content, nullptr);
        // The whole metafile is played and the clip cuts it, so the target is shifted until the
        // source corner falls on (x, y). For source 20 to 60 of a picture 100 wide and a fixed
        // size of 80, the shift is -20 * 80 / 40 = -40 and the extent 80 * 80 / 40 = 160: the
        // picture spans 200, twice its width, starting 40 left of x.
        int64_t shiftX = -int64_t(sourceRect.left);
        int64_t shiftY = -int64_t(sourceRect.top);
        int64_t extentX = content.cx - int64_t(sourceRect.left);
        int64_t extentY = content.cy - int64_t(sourceRect.top);
        const int64_t sourceWidth = int64_t(sourceRect.right) - sourceRect.left;
        const int64_t sourceHeight = int64_t(sourceRect.bottom) - sourceRect.top;
        if (HasFlag(kFixedSize)) {
            // Multiplying before dividing keeps the fraction until the end, and 64 bits hold the
            // product.
            shiftX = shiftX * sizeX / sourceWidth;
            extentX = extentX * sizeX / sourceWidth;
            shiftY = shiftY * sizeY / sourceHeight;
            extentY = extentY * sizeY / sourceHeight;
        } else if (HasFlag(kPercentSize)) {
            shiftX = shiftX * sizeX / 100;
            extentX = extentX * sizeX / 100;
            shiftY = shiftY * sizeY / 100;
            extentY = extentY * sizeY / 100;
        }
        to.left = ZELFrameMath::Add(x, ZELFrameMath::Round(scale * double(shiftX)));
        to.top = ZELFrameMath::Add(y, ZELFrameMath::Round(scale * double(shiftY)));
        to.right = ZELFrameMath::Add(to.left, ZELFrameMath::Round(scale * double(extentX - shiftX)));
        to.bottom = ZELFrameMath::Add(to.top, ZELFrameMath::Round(scale * double(extentY - shiftY)));
    } else {
        SIZE size{0, 0};
        GetScaledSize(size, nullptr);
        to = RECT{x, y, ZELFrameMath::Add(x, Scaled(scale, size.cx)), ZELFrameMath::Add(y, Scaled(scale, size.cy))};
    }
    TQGfxDCState state(context);
    context.SetClipRect(clip);
    // Parts of the cell that the metafile does not paint keep the key colour and so count as
    // transparent.
    context.FillRect(clip, key);
    MirrorRect(to);
    metaFile.Draw(context, to, false);
    state.Restore();
}

// Turned pictures are played at natural size into a work bitmap that the
// rotated blit turns.
void ZELActorFrameImage::DrawMetaFileRotated(TQGfxDC& context, const TQMetaFile& metaFile, double scale, int32_t x,
                                             int32_t y, const RECT& clip, uint32_t key, TQPalette* palette) {
    int32_t width = metafileWidth;
    int32_t height = metafileHeight;
    RECT picture{0, 0, metafileWidth, metafileHeight};
    if (HasFlag(kSourceRect)) {
        width = ZELFrameMath::Span(sourceRect.left, sourceRect.right);
        height = ZELFrameMath::Span(sourceRect.top, sourceRect.bottom);
        // Moves the picture so that the source corner falls on the work bitmap's origin: source 20
        // to 60 of a width of 100 gives a bitmap 40 wide and a picture from -20 to 80.
        picture = RECT{-sourceRect.left, -sourceRect.top, ZELFrameMath::Span(sourceRect.left, metafileWidth),
                       ZELFrameMath::Span(sourceRect.top, metafileHeight)};
    }
    ZELWorkBitmap work(width, height, kWorkKey);
    if (!work.IsValid()) return;
    metaFile.Draw(work.GetDC(), picture, false);
    // The clip is given back, so that the next frame of a strip is not
    // clipped to this one's cell.
    TQGfxDCState state(context);
    context.SetClipRect(clip);
    // The turned picture leaves the corners of its box uncovered, and the blit skips work key
    // pixels, so the cell needs the caller's key colour beforehand.
    context.FillRect(clip, key);
    POINT corners[4];
    RECT box{0, 0, 0, 0};
    // These corners come from the scaled size while the work bitmap has the natural one, so a
    // single blit both stretches and turns.
    GetRotatedBounds(box, nullptr, corners);
    PlaceCorners(corners, box, scale, x, y);
    MirrorCorners(corners);
    ZELStretchDitter::BlitRotated(context, work.GetImage(), corners, work.GetRect(), kWorkKey, key, palette);
    state.Restore();
}
