/*
 * Reads the backdrop's record and paints it into a rectangle of a surface. Load fills the fields
 * that belong to one fill kind, and Draw picks the painter by that kind. The bitmap and metafile
 * painters first flood the area with the back colour, then share one routine that turns the image
 * mode into destination rectangles. The desktop kind paints a copy of the screen, so
 * TakeDesktopSnapshot has to run before it; without a snapshot that kind draws nothing.
 */
#include "ZELBackground.h"

#include <cstdlib>
#include <vector>

#include "GfxLib/TQDIBSurface.h"
#include "GfxLib/TQFitToAspect.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQMetaFile.h"
#include "GfxLib/TQPatternFill.h"
#include "ZELRecordReader.h"
#include "ZELResourceLock.h"
#include "ZELStretchDitter.h"

namespace {

constexpr int32_t kBackgroundKey = 1;
constexpr uint32_t kNoKey = uint32_t(-1);
constexpr uint32_t kPlaceholderFill = 0xF0F0F0;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

ZELBackground::ZELBackground() {
    // The default fill kind is a plain colour, which Draw takes from entry 0, so black is in place
    // before any record is loaded.
    colours[0] = 0;
    // Endless until Load replaces it; a sound record without a loop count then gives 0, not -1.
    backgroundSound.loopCount = -1;
}

ZELBackground::~ZELBackground() = default;

void ZELBackground::Load(TQFolderFile& reader) {
    // The scope stays open to the end of Load, because the sound's own sub-folder is read from
    // inside this one.
    ZELKeyedFolder record(reader, kBackgroundKey);
    fillKind = ReadFieldOr<int32_t>(reader, 0);
    switch (fillKind) {
    case kColour: colours[0] = ReadFieldOr<uint32_t>(reader, 0); break;
    case kImage:
        image.Read(reader);
        imageMode = ReadFieldOr<int32_t>(reader, kStretched);
        imageBackColour = ReadFieldOr<uint32_t>(reader, 0);
        break;
    case kPattern: ReadPatternColours(reader); break;
    case kDesktop: break;
    default:
        // A missing kind reads as 0 and lands here with the unknown ones. Both become plain black,
        // so the kind left in the field is one that Draw can paint.
        fillKind = kColour;
        colours[0] = 0;
        break;
    }
    backgroundSound.Load(reader);
}

// A count the record cannot hold must not make billions of entries: the
// colours stop at the first one missing (the rest read as black), and only
// as many as a pattern can use are kept.
void ZELBackground::ReadPatternColours(TQFolderFile& reader) {
    patternColourCount = ReadFieldOr<int32_t>(reader, 0);
    const int32_t count = patternColourCount < 0 ? 0 : patternColourCount;
    bool present = true;
    for (int32_t i = 0; i < count && present; ++i) {
        uint32_t colour = 0;
        try {
            reader.Read(&colour, sizeof colour);
        } catch (const TQFileNonFatalException&) {
            present = false;
        }
        // Colours past the limit are read but not stored, because the pattern kind follows the
        // last of them. A count of 600 reads 600 values and keeps 501.
        if (i < kMaxPatternColours) colours[i] = colour;
    }
    // With a count of 10 and only 4 colours present in a new object, the loop above stops after
    // storing entry 4 for the failed read, and this one blackens entries 5 to 9.
    for (int32_t i = colours.GetSize(); i < count && i < kMaxPatternColours; ++i) colours[i] = 0;
    if (patternColourCount > kMaxPatternColours) patternColourCount = kMaxPatternColours;
    patternKind = ReadFieldOr<int32_t>(reader, 1);
}

void ZELBackground::Draw(TQGfxSurface& target, const RECT& area, TQGfxSession* session, int32_t kindOverride) const {
    TQPalette* palette = session ? session->GetPalette() : nullptr;
    // An override changes only the choice of painter, not the data: kind 1 on an image record
    // fills with entry 0 of the colours, which Load does not touch for images.
    switch (kindOverride != 0 ? kindOverride : fillKind) {
    case kColour: DrawColour(target, area, colours.Get(0)); break;
    case kImage: DrawImage(target, area, palette); break;
    case kPattern: DrawPattern(target, area, palette); break;
    case kDesktop: DrawDesktop(target, area); break;
    default: break;
    }
}

void ZELBackground::DrawColour(TQGfxSurface& target, const RECT& area, uint32_t colour) const {
    const TQSurfaceDCScope dc(target);
    if (dc) dc->FillRect(area, colour);
}

void ZELBackground::DrawPlaceholder(TQGfxSurface& target, const RECT& area) const {
    const TQSurfaceDCScope dc(target);
    if (!dc) return;
    dc->SetPen(3, 0x000000, PS_SOLID);
    dc->SetBrush(kPlaceholderFill);
    dc->Rectangle(area);
}

void ZELBackground::DrawImage(TQGfxSurface& target, const RECT& area, TQPalette* palette) const {
    // Declared ahead of the bitmap and the metafile, so the lock outlives whatever is opened from
    // it. The bitmap is tried first, and the placeholder appears only when neither form opens.
    ZELResourceLock lock(image);
    TQMaskDIBBuffer bitmap;
    if (OpenBitmap(lock, bitmap)) return DrawBitmap(target, area, bitmap, palette);
    TQMetaFile metaFile;
    if (OpenMetaFile(lock, metaFile)) return DrawMetaFile(target, area, metaFile);
    DrawPlaceholder(target, area);
}

template <class DrawOne>
void ZELBackground::ForEachDestination(const RECT& area, SIZE size, DrawOne drawOne) const {
    const SIZE screen = DesignScreenSize(area);
    if (screen.cx <= 0 || screen.cy <= 0) return;  // an empty area with no document to size it: nothing to draw
    const int areaWidth = Width(area);
    const int areaHeight = Height(area);
    // Natural size relative to the screen: full size at full screen, less in
    // a smaller area.
    const int width = int(int64_t(size.cx) * areaWidth / screen.cx);
    // The product is formed in 64 bits so that it cannot overflow before the division. An image
    // 400 high on a design screen of 1200 becomes 200 high in an area of 600.
    const int height = int(int64_t(size.cy) * areaHeight / screen.cy);
    switch (imageMode) {
    case kCentred: {
        // An image larger than the area sticks out on both sides: 300 wide in an area from 0 to
        // 100 gives left = 50 - 150 = -100 and a right edge of 200.
        const int left = (area.left + area.right) / 2 - width / 2;
        const int top = (area.top + area.bottom) / 2 - height / 2;
        drawOne(RECT{left, top, left + width, top + height});
        break;
    }
    case kTiled:
        // Tiles smaller than a pixel draw nothing.
        if (width <= 0 || height <= 0) break;
        // The "<=" adds a tile for the remainder. An area 100 wide with tiles of 30 gets columns 0
        // to 3, the last from 90 to 120, so drawing may run past the area.
        for (int row = 0; row <= areaHeight / height; ++row)
            for (int column = 0; column <= areaWidth / width; ++column)
                drawOne(RECT{column * width, row * height, column * width + width, row * height + height});
        break;
    case kFitted: {
        RECT fitted = area;
        FitToAspect(fitted, size.cx, size.cy, true);
        drawOne(fitted);
        break;
    }
    default: drawOne(area); break;
    }
}

void ZELBackground::DrawBitmap(TQGfxSurface& target, const RECT& area, TQMaskDIBBuffer& bitmap,
                               TQPalette* palette) const {
    // The height of a DIB is negative when its rows are stored top first, so only the magnitude
    // serves as a size.
    const SIZE size{bitmap.GetWidth(), std::abs(bitmap.GetHeight())};
    const RECT source{0, 0, size.cx, size.cy};
    // Centred and fitted images can leave part of the area uncovered, and this colour is what
    // shows there.
    DrawColour(target, area, imageBackColour);
    ForEachDestination(area, size, [&](const RECT& destination) {
        ZELStretchDitter::Blit(target, bitmap, destination, source, kNoKey, kNoKey, palette);
    });
}

void ZELBackground::DrawMetaFile(TQGfxSurface& target, const RECT& area, const TQMetaFile& metaFile) const {
    // A metafile that does not know its size is taken to be the area's.
    SIZE size{metaFile.GetNaturalWidth(), metaFile.GetNaturalHeight()};
    if (size.cx <= 0 || size.cy <= 0) size = SIZE{Width(area), Height(area)};
    DrawColour(target, area, imageBackColour);
    // Taken only after DrawColour has returned, since that call holds a context scope of its own
    // on the same surface.
    const TQSurfaceDCScope dc(target);
    if (!dc) return;
    ForEachDestination(area, size, [&](const RECT& destination) { metaFile.Draw(*dc.Get(), destination, false); });
}

void ZELBackground::DrawPattern(TQGfxSurface& target, const RECT& area, TQPalette* palette) const {
    // Load can leave a negative count in the field, and the cast to size_t below would make it an
    // enormous vector size.
    const int32_t count = patternColourCount < 0 ? 0 : patternColourCount;
    std::vector<COLORREF> list(static_cast<size_t>(count), COLORREF(0));
    for (int32_t i = 0; i < count; ++i) list[static_cast<size_t>(i)] = colours.Get(i);
    // The fill writes the pixels itself and maps colours through the
    // palette's inverse map, so the screen context is not needed.
    const TQSurfaceLock lock(target);
    if (lock) FillPattern(lock.Get(), &area, patternKind, list.data(), count, palette, nullptr);
}

void ZELBackground::DrawDesktop(TQGfxSurface& target, const RECT& area) const {
    TQDIBSurface* snapshot = desktopSnapshot.Get();
    if (snapshot == nullptr) return;
    const TQSurfaceDCScope source(*snapshot);
    const TQSurfaceDCScope dc(target);
    if (!source || !dc) return;
    const RECT whole = snapshot->GetExtent();
    const POINT origin = dc->GetOrigin();
    HDC colourDC = dc->GetColourDC();
    // HALFTONE averages source pixels, so a full screen shrunk into a small area keeps its detail
    // better than by dropping rows and columns.
    SetStretchBltMode(colourDC, HALFTONE);
    StretchBlt(colourDC, -origin.x, -origin.y, Width(area), Height(area), source->GetColourDC(), 0, 0, Width(whole),
               Height(whole), SRCCOPY);
}

void ZELBackground::TakeDesktopSnapshot(TQGfxSession* session) {
    // The old snapshot goes first, so a failure further down cannot leave an outdated picture in
    // place.
    desktopSnapshot.Reset();
    TQAutoPtr<TQDIBSurface> made(new TQDIBSurface(nullptr, session));
    // These metrics describe the primary monitor, so the snapshot covers that one alone.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A snapshot that cannot be made is none at all: the desktop fill then draws nothing.
    if (!made->Initialise(screen)) return;
    // Ownership passes to the member here; the plain pointer only serves the copying below.
    TQDIBSurface* snapshot = made.Release();
    desktopSnapshot.Set(snapshot);
    const TQSurfaceDCScope dc(*snapshot);
    if (!dc) return;
    // A null window gives the context of the whole screen. It has to be given back with ReleaseDC,
    // so no return may come between the two.
    HDC desktop = GetDC(nullptr);
    BitBlt(dc->GetColourDC(), 0, 0, Width(screen), Height(screen), desktop, 0, 0, SRCCOPY);
    ReleaseDC(nullptr, desktop);
}
