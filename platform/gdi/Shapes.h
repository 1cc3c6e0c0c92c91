// What the shape calls share: the pen made ready for a target, one-pixel
// lines, wide strokes, polygon filling and per-row span shapes.
#pragma once

#include <climits>

#include <vector>

#include "gdi/Mapping.h"
#include "gdi/Raster.h"

namespace platform::gdi {

struct Pen {
    bool visible = false;
    Ink ink;
    uint8_t rop = 0xF0;
    int width = 1;  // device pixels
    int style = PS_SOLID;
    DWORD flags = 0;
};
Pen PenOf(HDC__& dc, const Target& target);
// The DC's brush with its ROP2; false for a null brush.
bool BrushOf(HDC__& dc, const Target& target, Ink& ink, uint8_t& rop);

// A GDI line: every pixel from `a` up to but not including `b`.
void ThinLine(Target& target, POINT a, POINT b, const Ink& ink, uint8_t rop);
// Polylines in device coordinates with the pen's width: one pixel wide by
// ThinLine, wider through a coverage mask.
void Stroke(Target& target, const Pen& pen, const std::vector<std::vector<DPoint>>& lines, bool closed);
// Fills polygons (device coordinates): pixel centres inside, left and top
// edges in, right and bottom edges out.
void FillPolygons(Target& target, const std::vector<std::vector<DPoint>>& polygons, int fillMode, const Ink& ink,
                  uint8_t rop);

// A shape with at most one span per row: spans[i] covers row top + i.
struct RowSpans {
    int top = 0;
    std::vector<std::pair<int, int>> spans;  // [first, last + 1)
};
// The rows a shape is built for; rows outside are left out, so a shape far
// larger than any bitmap costs only what can be seen of it.
struct RowWindow {
    int first = INT_MIN;
    int last = INT_MAX;  // exclusive
};
// The rows of the target's drawable area, and one more on each side (ring
// and interior rows look at their neighbours).
RowWindow VisibleRows(const Target& target);
RowSpans EllipseSpans(double left, double top, double right, double bottom, RowWindow rows = {});
RowSpans RoundRectSpans(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight,
                        RowWindow rows = {});
// `outer` minus `inner`, row by row (the ring a pen draws).
void FillRing(Target& target, const RowSpans& outer, const RowSpans& inner, const Ink& ink, uint8_t rop);
void FillSpans(Target& target, const RowSpans& shape, const Ink& ink, uint8_t rop);
// The pixels of `shape` with a 4-neighbour outside it, and those without.
RowSpans Interior(const RowSpans& shape);

// Curves as polylines in device space.
std::vector<DPoint> EllipsePolygon(double left, double top, double right, double bottom);
std::vector<DPoint> FlattenBezier(const std::vector<DPoint>& controls);  // 1 + 3n points

// Appends to the open path of `dc` instead of drawing; false when no path is open.
bool AddToPath(HDC__& dc, const std::vector<DPoint>& points, bool closed, bool continuesFigure);
std::vector<DPoint> DevicePoints(const DcState& s, const POINT* points, size_t count);

}  // namespace platform::gdi
