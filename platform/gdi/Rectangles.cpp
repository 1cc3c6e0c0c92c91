// Rectangle, FillRect, FrameRect and InvertRect.
#include <utility>

#include "core/Captures.h"
#include "gdi/Shapes.h"

namespace platform::gdi {

std::vector<DPoint> BoxFigure(const DcState& s, int l, int t, int r, int b) {
    POINT corners[4] = {{l, t}, {l, b}, {r, b}, {r, t}};  // counter-clockwise with y down
    // Swapping the second and fourth corners reverses the direction but keeps the starting corner,
    // which becomes left-top, right-top, right-bottom, left-bottom.
    if (s.arcDirection == AD_CLOCKWISE) std::swap(corners[1], corners[3]);
    return DevicePoints(s, corners, 4);
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// `before` moves the left and top edges outwards, `after` the right and bottom ones; negative
// amounts shrink the box.
RECT Grown(const RECT& r, int before, int after) {
    return RECT{r.left - before, r.top - before, r.right + after, r.bottom + after};
}

// A brush handle, or a system colour index + 1 as Win32 allows for FillRect.
bool FillInk(HDC__& dc, const Target& target, HBRUSH brush, Ink& ink) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= 32) {
        // The handle value 6 means system colour 5. The offset of one keeps colour 0 apart from a
        // null handle.
        ink = SolidInk(dc, *target.surface, GetSysColor(int(value - 1)));
        return true;
    }
    return BrushInk(dc, *target.surface, brush, ink);
}

// Must accept the same small values as FillInk, because FillRect and FrameRect check here before
// they resolve the brush.
bool ValidBrush(HBRUSH brush) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    return (value > 0 && value <= 32) || FindBrush(brush);
}

void DrawBox(HDC__& dc, Target& target, const RECT& box) {
    Pen pen = PenOf(dc, target);
    Ink brush;
    uint8_t brushRop = 0xF0;
    bool filled = BrushOf(dc, target, brush, brushRop);
    if (!pen.visible) {
        // Without a pen the fill is one pixel smaller on the right and bottom.
        if (filled) FillBox(target, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, brush, brushRop);
        return;
    }
    if (pen.Dashed()) {  // one pixel wide, styled along the outline like an ellipse's
        // Leaves out the one-pixel ring that the dashed outline occupies, so pen and brush do not
        // both write it.
        if (filled) FillBox(target, Grown(box, -1, -1), brush, brushRop);
        RowSpans outline = RoundRectSpans(box.left, box.top, box.right, box.bottom, 0, 0, VisibleRows(target));
        StyledRing(target, outline, RoundRectMeasure(box, 0, 0, ClockwiseOnDevice(dc.state)), pen);
        return;
    }
    int w = pen.width;
    // The pen is centred on the edge, with the extra pixel of an even width going to the left and
    // top. Width 4 on a box from 10 to 20 gives an outer edge from 8 to 21 and an inner one from
    // 12 to 17. PS_INSIDEFRAME keeps the whole line within the box.
    RECT outer = pen.style == PS_INSIDEFRAME ? box : Grown(box, w / 2, (w - 1) / 2);
    RECT inner = Grown(outer, -w, -w);
    if (filled && !IsEmpty(inner)) FillBox(target, inner, brush, brushRop);
    // When the pen is so wide that nothing is left inside, the sides below would overlap, so the
    // outer box is painted once as a whole.
    if (IsEmpty(inner)) {
        FillBox(target, outer, pen.ink, pen.rop);
        return;
    }
    // Top and bottom take the full width and the sides just the rows between them, so no corner is
    // written twice. With an inverting pen a second write would undo the first.
    FillBox(target, RECT{outer.left, outer.top, outer.right, inner.top}, pen.ink, pen.rop);
    FillBox(target, RECT{outer.left, inner.bottom, outer.right, outer.bottom}, pen.ink, pen.rop);
    FillBox(target, RECT{outer.left, inner.top, inner.left, inner.bottom}, pen.ink, pen.rop);
    FillBox(target, RECT{inner.right, inner.top, outer.right, inner.bottom}, pen.ink, pen.rop);
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    // The window record is made before the path and pixel checks, and holds the coordinates as the
    // caller passed them, before mapping.
    if (DrawsOnWindow(*context)) platform::core::RecordWindowRectangle(RECT{left, top, right, bottom});
    const DcState& s = context->state;
    // A true result ends the call: the figure went to the path and nothing is painted.
    if (AddToPath(*context, BoxFigure(s, left, top, right, bottom), true, false)) return TRUE;
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    // When the mapping does not keep the axes, the box is no longer upright on the device, so its
    // corners are mapped one by one and it is drawn as a polygon. Four such corners do not cross
    // themselves, so ALTERNATE and WINDING would fill alike.
    if (!KeepsAxes(s)) {
        std::vector<std::vector<DPoint>> shape{BoxFigure(s, left, top, right, bottom)};
        Ink brush;
        uint8_t rop;
        if (BrushOf(*context, target, brush, rop)) FillPolygons(target, shape, ALTERNATE, brush, rop);
        Stroke(target, PenOf(*context, target), shape, true);
        return TRUE;
    }
    DrawBox(*context, target, ToDeviceBox(s, left, top, right, bottom));
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !rect || !ValidBrush(brush)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (DrawsOnWindow(*context)) platform::core::RecordWindowFill(*rect, brush);
    Target target;
    Ink ink;
    // No pixels, or a brush that gives no ink, still counts as success; 0 is kept for bad
    // arguments.
    if (!MakeTarget(*context, target) || !FillInk(*context, target, brush, ink)) return 1;
    FillBox(target, ToDeviceBox(context->state, rect->left, rect->top, rect->right, rect->bottom), ink, 0xF0);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !rect || !ValidBrush(brush)) return 0;
    Target target;
    Ink ink;
    if (!MakeTarget(*context, target) || !FillInk(*context, target, brush, ink)) return 1;
    RECT b = ToDeviceBox(context->state, rect->left, rect->top, rect->right, rect->bottom);
    // An empty box must stop here, since the one-pixel strips below would otherwise paint outside
    // it.
    if (IsEmpty(b)) return 1;
    // The frame is one device pixel thick whatever the mapping. The side strips skip the first and
    // last rows, which the top and bottom strips already cover.
    FillBox(target, RECT{b.left, b.top, b.right, b.top + 1}, ink, 0xF0);
    FillBox(target, RECT{b.left, b.bottom - 1, b.right, b.bottom}, ink, 0xF0);
    FillBox(target, RECT{b.left, b.top + 1, b.left + 1, b.bottom - 1}, ink, 0xF0);
    FillBox(target, RECT{b.right - 1, b.top + 1, b.right, b.bottom - 1}, ink, 0xF0);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !rect) return FALSE;
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    // Operation 0x55 inverts the destination and ignores the pattern, so a default ink will do.
    // Inverting the same rectangle twice brings the old pixels back.
    FillBox(target, ToDeviceBox(context->state, rect->left, rect->top, rect->right, rect->bottom), Ink{}, 0x55);
    return TRUE;
}
