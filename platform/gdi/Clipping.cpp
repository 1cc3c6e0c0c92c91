// The clip region of a DC, kept in device coordinates.
#include <algorithm>
#include <climits>

#include "core/DisplayDriver.h"
#include "gdi/Mapping.h"
#include "gdi/Regions.h"

using namespace platform::gdi;

namespace {

// What a DC may draw on when it has no clip region of its own.
RECT WholeArea(HDC__& dc) {
    // The screen size stands in when the DC has no window.
    RECT client{0, 0, platform::core::Screen().width, platform::core::Screen().height};
    if (dc.hwnd) GetClientRect(dc.hwnd, &client);
    const Surface* s = SurfaceOf(dc);
    if (!s) return client;
    RECT whole{0, 0, s->width, s->height};
    // A DC on a bitmap may use all of it; one that draws on a window is also held to the client
    // area.
    if (!DrawsOnWindow(dc)) return whole;
    RECT visible = Intersect(whole, client);
    return IsEmpty(visible) ? RECT{0, 0, 0, 0} : visible;
}

// Returns a copy, so callers can combine it and assign the result back to the same state.
RectList CurrentClip(HDC__& dc) { return dc.state.clip ? *dc.state.clip : RectList{WholeArea(dc)}; }

int Kind(HDC__& dc) { return RegionKind(CurrentClip(dc)); }

}  // namespace

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return ERROR;
    RegionObject* r = region ? FindRegion(region) : nullptr;
    if (!r) {
        // A null region with RGN_COPY removes the clip, and CurrentClip falls back to WholeArea.
        // An unknown handle, or null with another mode, changes nothing.
        if (region || mode != RGN_COPY) return ERROR;
        context->state.clip.reset();
        return SIMPLEREGION;
    }
    if (mode == RGN_COPY) {
        // The rectangles are copied, so changing or deleting the region later does not affect the
        // DC.
        context->state.clip = r->rects;
    } else if (mode >= RGN_AND && mode <= RGN_DIFF) {
        context->state.clip = Combine(CurrentClip(*context), r->rects, mode);
    } else {
        return ERROR;
    }
    return Kind(*context);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return ERROR;
    RECT box = ToDeviceBox(context->state, left, top, right, bottom);
    // An empty box becomes an empty list, which clips everything away. With no clip set, a 640x480
    // screen and a box from (100, 100) to (700, 200) leave (100, 100) to (640, 200). The result is
    // stored, so WholeArea is not asked again until the clip is reset.
    context->state.clip = Combine(CurrentClip(*context), IsEmpty(box) ? RectList{} : RectList{box}, RGN_AND);
    return Kind(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return ERROR;
    RECT box = ToDeviceBox(context->state, left, top, right, bottom);
    // Here an empty box removes nothing, but the current area still becomes a stored clip.
    context->state.clip = Combine(CurrentClip(*context), IsEmpty(box) ? RectList{} : RectList{box}, RGN_DIFF);
    return Kind(*context);
}

int GetClipBox(HDC dc, RECT* box) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !box) return ERROR;
    RectList clip = CurrentClip(*context);
    RECT device = Bounds(clip);
    // Both corners go back to logical units and are sorted below, since a mapping with y pointing
    // up would swap top and bottom.
    POINT a = ToLogical(dc, POINT{device.left, device.top});
    POINT b = ToLogical(dc, POINT{device.right, device.bottom});
    *box = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return RegionKind(clip);
}

int GetClipRgn(HDC dc, HRGN region) {
    HDC__* context = FindDeviceContext(dc);
    RegionObject* r = FindRegion(region);
    if (!context || !r) return -1;
    // Without a clip of its own the DC answers 0 and the caller's region keeps its old contents;
    // -1 is reserved for bad handles.
    if (!context->state.clip) return 0;
    r->rects = *context->state.clip;
    return 1;
}
