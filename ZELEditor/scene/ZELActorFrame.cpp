/*
 * Reads the settings common to every kind of frame and turns them into sizes, offsets and rotated
 * corners. The size is built in layers: GetNativeSize takes the source rectangle or the content,
 * GetScaledSize applies a fixed or percentage size, and GetRotatedBounds turns the result about
 * its centre. GetSize picks the last layer that applies. Create reads the type number, makes the
 * matching object and leaves the remaining fields to its Load.
 */
#include "scene/ZELActorFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ZELRecordReader.h"
#include "foundation/TQAutoPtr.h"
#include "scene/ZELActorFrameImage.h"
#include "scene/ZELActorFrameShape.h"
#include "scene/ZELActorFrameText.h"
#include "scene/ZELFrameMath.h"

void ZELActorFrame::GetSize(SIZE& size, TQGfxDC* context) {
    if (!HasFlag(kRotation)) {
        GetScaledSize(size, context);
        return;
    }
    RECT box{0, 0, 0, 0};
    GetRotatedBounds(box, context, nullptr);
    size = SIZE{ZELFrameMath::Span(box.left, box.right), ZELFrameMath::Span(box.top, box.bottom)};
}

void ZELActorFrame::GetOffset(POINT& point) const {
    point = HasFlag(kOffset) ? POINT{offsetX, offsetY} : POINT{0, 0};
}

void ZELActorFrame::SetSourceName(const char*) {}

void ZELActorFrame::GetNativeSize(SIZE& size, TQGfxDC* context) {
    if (!HasFlag(kSourceRect)) {
        GetContentSize(size, context);
        return;
    }
    size = SIZE{ZELFrameMath::Span(sourceRect.left, sourceRect.right),
                ZELFrameMath::Span(sourceRect.top, sourceRect.bottom)};
}

// Negative sizes would make cells overlap in the strip; they count as 0.
void ZELActorFrame::GetScaledSize(SIZE& size, TQGfxDC* context) {
    // The fixed size wins when both size flags are set. The same two fields hold lengths in the
    // first case and percentages in the second.
    if (HasFlag(kFixedSize)) {
        size = SIZE{sizeX, sizeY};
    } else if (HasFlag(kPercentSize)) {
        SIZE native{0, 0};
        GetNativeSize(native, context);
        size = SIZE{ZELFrameMath::Percent(sizeX, native.cx), ZELFrameMath::Percent(sizeY, native.cy)};
    } else {
        GetNativeSize(size, context);
    }
    size.cx = std::max<LONG>(size.cx, 0);
    size.cy = std::max<LONG>(size.cy, 0);
}

// Turns the four corners about the centre and grows a box around them. For 100 by 50 with cosine 0
// and sine 1, the centre is (50, 25) and corner (0, 0) lands on (75, -25); the box runs from 25 to
// 75 across and -25 to 75 down, so it is 50 by 100.
void ZELActorFrame::GetRotatedBounds(RECT& rect, TQGfxDC* context, POINT* corners) {
    if (!HasFlag(kRotation)) angle = 0;
    SIZE size{0, 0};
    GetScaledSize(size, context);
    POINT turned[4] = {{0, 0}, {size.cx, 0}, {size.cx, size.cy}, {0, size.cy}};
    const int32_t centreX = size.cx / 2;
    const int32_t centreY = size.cy / 2;
    const double theta = ZELFrameMath::Radians(angle);
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    rect = RECT{ZELFrameMath::kUnsetMinimum, ZELFrameMath::kUnsetMinimum, 0, 0};
    for (POINT& corner : turned) {
        // Both distances are taken before the corner is overwritten, as the new y also depends on
        // the old x.
        const double dx = double(corner.x - centreX);
        const double dy = double(corner.y - centreY);
        corner.x = ZELFrameMath::Add(centreX, ZELFrameMath::Round(cosine * dx - sine * dy));
        corner.y = ZELFrameMath::Add(centreY, ZELFrameMath::Round(sine * dx + cosine * dy));
        ZELFrameMath::Grow(rect, corner);
    }
    if (corners) std::copy(turned, turned + 4, corners);
}

// Right and bottom lie one past the last pixel, so the swapped edges each move back by one: rows 0
// to 10 become top 9 and bottom -1, still ten rows, walked from 9 down to 0.
void ZELActorFrame::MirrorRect(int32_t flags, RECT& rect) {
    if (flags & kMirrorVertical) {
        const LONG top = rect.top;
        rect.top = ZELFrameMath::Add(rect.bottom, -1);
        rect.bottom = ZELFrameMath::Add(top, -1);
    }
    if (flags & kMirrorHorizontal) {
        const LONG left = rect.left;
        rect.left = ZELFrameMath::Add(rect.right, -1);
        rect.right = ZELFrameMath::Add(left, -1);
    }
}

// Exchanges which picture corner goes to which point and leaves the outline where it is. Both
// flags together swap opposite corners, a half turn.
void ZELActorFrame::MirrorCorners(int32_t flags, POINT corners[4]) {
    if (flags & kMirrorVertical) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    if (flags & kMirrorHorizontal) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
}

void ZELActorFrame::LoadBase(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    duration = ReadFieldOr<int32_t>(reader, 200);
    // Keeps a frame from having no duration, so that an actor made of such frames does not total
    // 0.
    if (duration == 0) duration = 1;
    // The flags decide which of the later fields are present in the record, so they must be read
    // before them, and the fields in exactly this order. A field whose flag is off is reset, not
    // left over from an earlier load.
    flags = ReadFieldOr<int32_t>(reader, 0);
    const bool sized = (flags & (kFixedSize | kPercentSize)) != 0;
    sizeX = sized ? ReadFieldOr<int32_t>(reader, 0) : 0;
    sizeY = sized ? ReadFieldOr<int32_t>(reader, 0) : 0;
    angle = HasFlag(kRotation) ? ReadFieldOr<int32_t>(reader, 0) : 0;
    percent = HasFlag(kPercentField) ? ReadFieldOr<int32_t>(reader, 100) : 100;
    sourceRect = RECT{0, 0, 0, 0};
    if (HasFlag(kSourceRect)) {
        sourceRect.left = ReadFieldOr<int32_t>(reader, 0);
        sourceRect.top = ReadFieldOr<int32_t>(reader, 0);
        sourceRect.right = ReadFieldOr<int32_t>(reader, 0);
        sourceRect.bottom = ReadFieldOr<int32_t>(reader, 0);
    }
    offsetX = HasFlag(kOffset) ? ReadFieldOr<int32_t>(reader, 0) : 0;
    offsetY = HasFlag(kOffset) ? ReadFieldOr<int32_t>(reader, 0) : 0;
}

// A frame of a type this player does not know is read past and dropped, so
// that the actor plays with the frames it has.
ZELActorFrame* ZELActorFrame::Create(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    // The holder deletes the frame if Load throws; Release hands it to the caller once it is
    // complete.
    TQAutoPtr<ZELActorFrame> frame;
    switch (ReadFieldOr<int32_t>(reader, kImage)) {
    case kImage: frame = new ZELActorFrameImage; break;
    case kText: frame = new ZELActorFrameText; break;
    case kShape: frame = new ZELActorFrameShape; break;
    default: return nullptr;
    }
    frame->Load(reader);
    return frame.Release();
}
