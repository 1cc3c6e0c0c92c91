/*
 * Draws a block, circle, ellipse, rectangle, polygon or star along one of two paths. Draw saves
 * the context state, sets the clip and palette, and lets NeedsWorkBitmap pick the path from the
 * frame's flags and effective angle. Both paths work out a rectangle and end in DrawShape, which
 * sets brush and pen and draws it, taking vertices from ZELShapeOutline where GDI has no call for
 * the form. DrawsRotatedDirectly and CanDrawRotated steer the path choice, the bounds and the
 * direct placement alike, so a change to either has to suit all three.
 */
#include "scene/ZELActorFrameShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxDCState.h"
#include "GfxLib/TQPalette.h"
#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"
#include "ZELStretchDitter.h"
#include "scene/ZELFrameMath.h"
#include "scene/ZELShapeOutline.h"
#include "scene/ZELWorkBitmap.h"

namespace {

constexpr uint32_t kNearMagenta = 0x00F700FF;

// A colour so close to magenta that it would key out is moved away from it.
uint32_t AvoidKey(uint32_t colour) {
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    // Pure magenta 0x00FF00FF becomes 0x00F700FF, with blue 247 instead of 255. The replacement
    // passes this same test, so it maps to itself.
    return red > 246 && green <= 5 && blue > 246 ? kNearMagenta : colour;
}

// True when at least one bit of `flag` is set, so a mask of two flags asks for either of them.
bool Has(int32_t flags, int32_t flag) { return (flags & flag) != 0; }

}  // namespace

// The implicit copy constructor is enough, since the shape's own fields are plain integers.
ZELActorFrame* ZELActorFrameShape::Clone() const { return new ZELActorFrameShape(*this); }

void ZELActorFrameShape::Load(TQFolderFile& reader) {
    LoadBase(reader);
    ZELNextFolder record(reader);
    // The order of these reads is the order of the stored fields. The fallbacks are not all the
    // header's initial values: the line width falls back to 4, not 2, and the line colour to 0,
    // not 128.
    shapeType = ReadFieldOr<int32_t>(reader, kCircle);
    width = ReadFieldOr<int32_t>(reader, 40);
    height = ReadFieldOr<int32_t>(reader, 40);
    fillColour = ReadFieldOr<int32_t>(reader, 255);
    lineWidth = ReadFieldOr<int32_t>(reader, 4);
    lineColour = ReadFieldOr<int32_t>(reader, 0);
    points = ReadFieldOr<int32_t>(reader, 5);
    starDepth = ReadFieldOr<int32_t>(reader, 100);
}

// The context is not used, so callers here pass nullptr. A circle takes its width for both sides:
// width 40 and height 10 give 40 x 40. An unknown type is empty.
void ZELActorFrameShape::GetContentSize(SIZE& size, TQGfxDC*) {
    switch (shapeType) {
    case kBlock: size = SIZE{1, 1}; break;
    case kCircle: size = SIZE{width, width}; break;
    case kEllipse:
    case kRectangle:
    case kPolygon:
    case kStar: size = SIZE{width, height}; break;
    default: size = SIZE{0, 0}; break;
    }
}

bool ZELActorFrameShape::DrawsRotatedDirectly() const {
    switch (shapeType) {
    case kBlock: return true;
    case kCircle: return !HasFlag(kSourceRect) && !IsBitmapSized();
    case kEllipse:
    case kPolygon:
    case kStar:
        // Only equal sides let the turned shape keep an unturned box: a 40 x 40 ellipse qualifies,
        // a 40 x 30 one does not. A source rectangle rules it out because the cropped part has a
        // turned outline of its own.
        if (width != height || HasFlag(kSourceRect)) return false;
        return !IsBitmapSized();
    default: return false;
    }
}

bool ZELActorFrameShape::CanDrawRotated() const {
    switch (shapeType) {
    case kBlock: return true;
    case kCircle:
    case kEllipse: return DrawsRotatedDirectly();
    // These are drawn from vertices that can be turned one by one. GDI's ellipse call takes only
    // an upright rectangle, so the round shapes above depend on looking the same at every angle.
    case kRectangle:
    case kPolygon:
    case kStar: return !HasFlag(kSourceRect);
    default: return false;
    }
}

void ZELActorFrameShape::GetRotatedBounds(RECT& rect, TQGfxDC* context, POINT* corners) {
    // This changes the frame itself: without the rotation flag a stored angle is cleared before
    // the base class can use it.
    if (!HasFlag(kRotation)) angle = 0;
    if (!DrawsRotatedDirectly()) {
        ZELActorFrame::GetRotatedBounds(rect, context, corners);
        return;
    }
    SIZE size{0, 0};
    GetScaledSize(size, context);
    rect = RECT{0, 0, size.cx, size.cy};
    if (!corners) return;
    // Clockwise from the top left, on the unturned scaled size.
    corners[0] = POINT{0, 0};
    corners[1] = POINT{size.cx, 0};
    corners[2] = POINT{size.cx, size.cy};
    corners[3] = POINT{0, size.cy};
}

bool ZELActorFrameShape::NeedsWorkBitmap(int32_t turn) const {
    const bool sized = Has(flags, kFixedSize | kPercentSize);
    const bool cropped = HasFlag(kSourceRect);
    // Two of turning, cropping and sizing together need the bitmap, and so does sizing without
    // kVectorScale or a turn CanDrawRotated refuses. DrawDirectly relies on this: it handles a
    // crop, a size or a turn, one at a time.
    return (turn != 0 && !CanDrawRotated()) || (cropped && sized) || (sized && turn != 0) || (turn != 0 && cropped) ||
           (sized && !HasFlag(kVectorScale));
}

void ZELActorFrameShape::Draw(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip, uint32_t key,
                              int32_t, TQPalette* palette) {
    TQGfxDCState state(context);
    context.SetClipRect(clip);
    if (palette) context.SelectPalette(palette->GetHPalette());
    const int32_t turn = GetEffectiveAngle();
    if (NeedsWorkBitmap(turn))
        DrawThroughWorkBitmap(context, scale, x, y, key, palette);
    else
        DrawDirectly(context, scale, x, y, clip, key, turn);
    state.Restore();
}

// The shape is drawn unturned at natural size, then stretched and turned by
// the rotated blit, with the palette the frame was given so that 8-bit
// targets show it too.
void ZELActorFrameShape::DrawThroughWorkBitmap(TQGfxDC& context, double scale, int32_t x, int32_t y, uint32_t key,
                                               TQPalette* palette) {
    SIZE content{0, 0};
    GetContentSize(content, nullptr);
    RECT shape{0, 0, content.cx, content.cy};
    SIZE bitmap = content;
    if (HasFlag(kSourceRect)) {
        // The whole shape is placed so that the source rectangle's corner falls on the bitmap's
        // (0, 0). With a 40 x 40 shape and a source of (10, 5, 30, 25), the shape is (-10, -5, 30,
        // 35) and the bitmap 20 x 20.
        shape = RECT{-sourceRect.left, -sourceRect.top, ZELFrameMath::Span(sourceRect.left, content.cx),
                     ZELFrameMath::Span(sourceRect.top, content.cy)};
        bitmap = SIZE{ZELFrameMath::Span(sourceRect.left, sourceRect.right),
                      ZELFrameMath::Span(sourceRect.top, sourceRect.bottom)};
    }
    ZELWorkBitmap work(bitmap.cx, bitmap.cy, key);
    if (!work.IsValid()) return;
    DrawShape(work.GetDC(), shape, 0, lineWidth, key);

    POINT corners[4];
    RECT box{0, 0, 0, 0};
    GetRotatedBounds(box, nullptr, corners);
    for (POINT& corner : corners) {
        // Corners are measured from the box's minimum, so the turned box starts at x. With a box
        // left of -8, a corner at 12, scale 2 and x 100, the result is 100 + 2 * 20 = 140.
        // DrawShape has already applied MirrorRect, so no mirroring follows here.
        corner.x = ZELFrameMath::Add(x, ZELFrameMath::Round(scale * ZELFrameMath::Span(box.left, corner.x)));
        corner.y = ZELFrameMath::Add(y, ZELFrameMath::Round(scale * ZELFrameMath::Span(box.top, corner.y)));
    }
    ZELStretchDitter::BlitRotated(context, work.GetImage(), corners, work.GetRect(), key, key, palette);
}

void ZELActorFrameShape::DrawDirectly(TQGfxDC& context, double scale, int32_t x, int32_t y, const RECT& clip,
                                      uint32_t key, int32_t turn) {
    SIZE content{0, 0};
    SIZE native{0, 0};
    SIZE scaled{0, 0};
    GetContentSize(content, nullptr);
    GetNativeSize(native, nullptr);
    GetScaledSize(scaled, nullptr);
    int64_t shiftX = 0;
    int64_t shiftY = 0;
    int64_t extentX = content.cx;
    int64_t extentY = content.cy;
    if (HasFlag(kSourceRect)) {
        // The shape keeps its full size and is only moved; the clip cuts off the rest. A left of
        // 10 on a width of 40 gives shift -10 and extent 30, still 40 apart.
        shiftX = -int64_t(sourceRect.left);
        shiftY = -int64_t(sourceRect.top);
        extentX = content.cx - int64_t(sourceRect.left);
        extentY = content.cy - int64_t(sourceRect.top);
    } else if (Has(flags, kFixedSize | kPercentSize)) {
        extentX = scaled.cx;
        extentY = scaled.cy;
    } else if (turn != 0 && !DrawsRotatedDirectly()) {
        RECT box{0, 0, 0, 0};
        GetRotatedBounds(box, nullptr, nullptr);
        // Moves the unturned shape so that its turned box starts at the frame's origin. A box left
        // of -8 on a width of 40 gives shift 8 and extent 48.
        shiftX = -int64_t(box.left);
        shiftY = -int64_t(box.top);
        extentX = content.cx - int64_t(box.left);
        extentY = content.cy - int64_t(box.top);
    }
    RECT shape;
    // Positions can be negative, where the two roundings differ: -2.7 gives -3 with Floor but -2
    // with Round. Right and bottom are added to the rounded left and top, so the size does not
    // vary with the position.
    shape.left = ZELFrameMath::Add(x, ZELFrameMath::Floor(scale * double(shiftX)));
    shape.top = ZELFrameMath::Add(y, ZELFrameMath::Floor(scale * double(shiftY)));
    shape.right = ZELFrameMath::Add(shape.left, ZELFrameMath::Round(scale * double(extentX - shiftX)));
    shape.bottom = ZELFrameMath::Add(shape.top, ZELFrameMath::Round(scale * double(extentY - shiftY)));
    context.FillRect(clip, key);
    // The outline keeps its share of the frame when the frame is scaled; a
    // shape with no natural width scales its outline with the frame alone.
    const double outline = native.cx != 0 ? scale * lineWidth * scaled.cx / native.cx : scale * lineWidth;
    // At scale 1, a line width of 4 on a shape scaled from 40 to 80 wide gives a pen of 8. Only
    // the ratio of the widths counts.
    DrawShape(context, shape, turn, ZELFrameMath::Round(outline), key);
}

void ZELActorFrameShape::DrawShape(TQGfxDC& dc, RECT shape, int32_t turn, int32_t penWidth, uint32_t key) const {
    // An outline that rounds away at a small scale is kept at one pixel: width 2 at scale 0.1
    // would otherwise give 0.
    if (lineWidth > 0 && penWidth == 0) penWidth = 1;
    // A fill of -1 paints the key itself and so must bypass AvoidKey.
    dc.SetBrush(fillColour == -1 ? key : AvoidKey(uint32_t(fillColour)));
    if (shapeType != kBlock && penWidth > 0)
        dc.SetPen(penWidth, AvoidKey(uint32_t(lineColour)), PS_INSIDEFRAME);
    else
        dc.SetNullPen();
    // With a null pen GDI fills a rectangle one pixel short at the right and bottom, which this
    // makes up for.
    if (shapeType == kBlock) {
        shape.right = ZELFrameMath::Add(shape.right, 1);
        shape.bottom = ZELFrameMath::Add(shape.bottom, 1);
    } else if (shapeType == kPolygon || shapeType == kStar) {
        // A polygon's pen is centred on its outline, so the outline moves in.
        const int32_t half = penWidth / 2;
        // A pen of 4 turns edges 0 and 40 into 2 and 38. A half pen as wide as the shape leaves
        // the edges alone.
        if (half < ZELFrameMath::Span(shape.left, shape.right)) {
            shape.left = ZELFrameMath::Add(shape.left, half);
            shape.right = ZELFrameMath::Add(shape.right, -int64_t(half));
        }
        if (half < ZELFrameMath::Span(shape.top, shape.bottom)) {
            shape.top = ZELFrameMath::Add(shape.top, half);
            shape.bottom = ZELFrameMath::Add(shape.bottom, -int64_t(half));
        }
    }
    // Comes after the steps above, which take left and top as the lower edges.
    MirrorRect(shape);
    ZELShapeOutline outline(shape, turn);
    std::vector<POINT> vertices;
    switch (shapeType) {
    case kBlock: dc.Rectangle(shape); return;
    case kCircle:
    case kEllipse: dc.Ellipse(shape); return;
    case kRectangle:
        if (turn == 0) {
            dc.Rectangle(shape);
            return;
        }
        // TurnedRectangle does its own pen inset, which is why rectangles are left out of the one
        // above.
        vertices = outline.TurnedRectangle(penWidth);
        break;
    case kPolygon: vertices = outline.Polygon(points); break;
    case kStar: vertices = outline.Star(points, starDepth); break;
    default: return;
    }
    // The vertices are empty when a polygon or star has fewer than one point, and nothing is drawn
    // then.
    if (!vertices.empty()) dc.Polygon(vertices.data(), int(vertices.size()));
}
