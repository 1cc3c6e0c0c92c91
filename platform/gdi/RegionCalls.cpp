// Region objects and painting them.
#include <algorithm>

#include "gdi/Mapping.h"
#include "gdi/Raster.h"
#include "gdi/Rop.h"

using namespace platform::gdi;

namespace {

// The corners may come in either order: (10, 10, 0, 0) gives {0, 0, 10, 10}.
RECT Ordered(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// A box without area becomes an empty list, because RegionKind counts entries and would call a
// stored empty rectangle SIMPLEREGION.
RectList Single(const RECT& r) { return IsEmpty(r) ? RectList{} : RectList{r}; }

RectList Shifted(const RectList& rects, int dx, int dy) {
    RectList out = rects;
    // The sum is formed in 64 bits, so a large offset cannot overflow LONG before PinnedCoordinate
    // sees it.
    auto shift = [](LONG v, int by) { return PinnedCoordinate(int64_t(v) + by); };
    for (RECT& r : out) r = RECT{shift(r.left, dx), shift(r.top, dy), shift(r.right, dx), shift(r.bottom, dy)};
    return out;
}

// The region's rectangles in device space (regions given to FillRgn and
// friends are logical).
RectList ToDevice(const DcState& s, const RectList& rects) {
    RectList out;
    for (const RECT& r : rects) out.push_back(ToDeviceBox(s, r.left, r.top, r.right, r.bottom));
    // Boxes that were disjoint and in band order may not be so once mapped. Normalizing makes them
    // disjoint again, so that an inverting operation does not hit a pixel twice and undo itself.
    return Normalized(out);
}

// Only an unknown device context returns FALSE. Having no target or no ink to paint with counts as
// success, so callers must check their region and brush handles first.
BOOL PaintRects(HDC dc, const RectList& logical, GdiObject* brush, uint8_t rop, bool usesBrush) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    Ink ink;
    if (usesBrush && !BrushInk(*context, *target.surface, brush, ink)) return TRUE;
    for (const RECT& r : ToDevice(context->state, logical)) FillBox(target, r, ink, rop);
    return TRUE;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<RegionObject>();
    region->rects = Single(Ordered(left, top, right, bottom));
    return Register(std::move(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    RegionObject* r = FindRegion(region);
    if (!r) return FALSE;
    r->rects = Single(Ordered(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    RegionObject* d = FindRegion(destination);
    RegionObject* a = FindRegion(source1);
    // RGN_COPY does not look at source2, which may then be null.
    RegionObject* b = mode == RGN_COPY ? a : FindRegion(source2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // Combine builds a new list before the assignment, so the destination may also be one of the
    // sources. A copy runs as a union with nothing.
    d->rects = Combine(a->rects, mode == RGN_COPY ? RectList{} : b->rects, mode == RGN_COPY ? RGN_OR : mode);
    return RegionKind(d->rects);
}

int OffsetRgn(HRGN region, int x, int y) {
    RegionObject* r = FindRegion(region);
    if (!r) return ERROR;
    r->rects = Shifted(r->rects, x, y);
    return RegionKind(r->rects);
}

int GetRgnBox(HRGN region, RECT* box) {
    RegionObject* r = FindRegion(region);
    if (!r || !box) return ERROR;
    *box = Bounds(r->rects);
    return RegionKind(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObject* r = FindRegion(region);
    if (!r) return FALSE;
    for (const RECT& rc : r->rects)
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return TRUE;
    return FALSE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    RegionObject* r = FindRegion(region);
    // The brush is tested here because PaintRects would report success when it gets no ink from
    // it.
    if (!r || !FindBrush(brush)) return FALSE;
    return PaintRects(dc, r->rects, brush, 0xF0, true);
}

BOOL PaintRgn(HDC dc, HRGN region) {
    HDC__* context = FindDeviceContext(dc);
    RegionObject* r = FindRegion(region);
    if (!context || !r) return FALSE;
    return PaintRects(dc, r->rects, context->state.brush, Rop3OfRop2(context->state.rop2), true);
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    RegionObject* r = FindRegion(region);
    if (!r || !FindBrush(brush) || width < 1 || height < 1) return FALSE;
    // The frame is what the region loses when shrunk by the border.
    RectList inner = r->rects;
    // Each shift removes one side. For the box (0, 0, 10, 10) with width 2 and height 1, the
    // horizontal shifts leave x in [2, 8) and the vertical ones y in [1, 9). The difference is a
    // border 2 wide at the sides and 1 high at top and bottom, in logical units until PaintRects
    // maps it.
    for (auto [dx, dy] : {std::pair{width, 0}, {-width, 0}, {0, height}, {0, -height}})
        inner = Combine(inner, Shifted(r->rects, dx, dy), RGN_AND);
    return PaintRects(dc, Combine(r->rects, inner, RGN_DIFF), brush, 0xF0, true);
}

BOOL InvertRgn(HDC dc, HRGN region) {
    RegionObject* r = FindRegion(region);
    if (!r) return FALSE;
    // 0x55 inverts the destination and reads no pattern, so the ink stays at its default.
    return PaintRects(dc, r->rects, nullptr, 0x55, false);
}
