// Lines, polylines and Bézier curves with the pen.
#include "gdi/Shapes.h"

using namespace platform::gdi;

namespace {

// Draws (or adds to the path) a polyline in logical points.
BOOL DrawPolyline(HDC__& dc, const std::vector<DPoint>& line, bool continuesFigure) {
    // While a path bracket is open the points are recorded and nothing is painted, so this test
    // has to come before any target is made.
    if (AddToPath(dc, line, false, continuesFigure)) return TRUE;
    Target target;
    // A DC with nothing to draw on still counts as success, so callers see FALSE only for bad
    // arguments or an unknown DC.
    if (!MakeTarget(dc, target)) return TRUE;
    Stroke(target, PenOf(dc, target), {line}, false);
    return TRUE;
}

// The position is stored in logical units and mapped only when used, so changing the mapping
// between MoveToEx and LineTo also moves where the line starts on the device.
DPoint CurrentDevice(const DcState& s) {
    POINT p = ToDevicePoint(s, s.position);
    return DPoint{double(p.x), double(p.y)};
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    if (previous) *previous = context->state.position;
    context->state.position = POINT{x, y};
    context->path.figureOpen = false;  // a move starts a new figure
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    POINT end{x, y};
    // The start must be read before the position is overwritten below, or the line would have no
    // length.
    std::vector<DPoint> line{CurrentDevice(context->state)};
    std::vector<DPoint> tail = DevicePoints(context->state, &end, 1);
    line.push_back(tail[0]);
    context->state.position = end;
    return DrawPolyline(*context, line, true);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    HDC__* context = FindDeviceContext(dc);
    // A polyline leaves the current position alone; PolylineTo is the one that starts from it and
    // moves it.
    if (!context || !points || count < 2) return FALSE;
    return DrawPolyline(*context, DevicePoints(context->state, points, size_t(count)), false);
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !points || !count) return FALSE;
    std::vector<DPoint> line{CurrentDevice(context->state)};
    for (const DPoint& p : DevicePoints(context->state, points, count)) line.push_back(p);
    context->state.position = points[count - 1];
    return DrawPolyline(*context, line, true);
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !points || !counts) return FALSE;
    size_t at = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] < 2) return FALSE;
        DrawPolyline(*context, DevicePoints(context->state, points + at, counts[i]), false);
        // The points of all polylines lie end to end: with counts {3, 2} the second polyline
        // starts at points + 3.
        at += counts[i];
    }
    return TRUE;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
    HDC__* context = FindDeviceContext(dc);
    // A chain of n curves needs 3n + 1 points, because each curve starts at the end of the one
    // before: 4, 7 and 10 pass, 5 and 6 do not.
    if (!context || !points || count < 4 || (count - 1) % 3) return FALSE;
    return DrawPolyline(*context, FlattenBezier(DevicePoints(context->state, points, count)), false);
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count) {
    HDC__* context = FindDeviceContext(dc);
    // Here the current position supplies the first control point, so the count is a plain multiple
    // of 3: 6 points give 7 controls, which is two curves.
    if (!context || !points || !count || count % 3) return FALSE;
    std::vector<DPoint> controls{CurrentDevice(context->state)};
    for (const DPoint& p : DevicePoints(context->state, points, count)) controls.push_back(p);
    context->state.position = points[count - 1];
    return DrawPolyline(*context, FlattenBezier(controls), true);
}
