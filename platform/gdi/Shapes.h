// What the shape calls share: the pen made ready for a target, one-pixel
// lines, wide strokes, polygon filling and per-row span shapes.
#pragma once

#include <climits>

#include <functional>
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
    // A styled one-pixel pen: pixels on, off, on... along the outline
    // (empty: solid). Gaps take `gapInk` in OPAQUE mode and are left alone
    // in TRANSPARENT mode.
    std::vector<int> dashes;
    bool fillsGaps = false;
    Ink gapInk;
    bool Dashed() const { return !dashes.empty(); }
};
Pen PenOf(HDC__& dc, const Target& target);
// The on/off runs of a pen's style for a one-pixel pen; empty for solid ones.
std::vector<int> DashesOf(const PenObject& pen);
// Whether the pixel at `position` along an outline is a dash (true) or a gap.
bool DashOn(const std::vector<int>& dashes, long position);
// The DC's brush with its ROP2; false for a null brush.
bool BrushOf(HDC__& dc, const Target& target, Ink& ink, uint8_t& rop);

// A GDI line: every pixel from `a` up to but not including `b`.
void ThinLine(Target& target, POINT a, POINT b, const Ink& ink, uint8_t rop);
// ThinLine with the pen's style, its first pixel at `position` along the
// figure; the position after its last pixel comes back.
long StyledLine(Target& target, POINT a, POINT b, const Pen& pen, long position);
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

// Where a pixel of a closed outline around (cx, cy) falls along it: from
// the 3 o'clock point, one step a pixel along the major axis of the curve
// there, counter-clockwise on the device unless `clockwise`. The outline is
// convex and symmetric, and (ax, ay) is its point of 45-degree slope up and
// to the right of the centre: below it the curve is steep (a pixel a row),
// above it shallow (a pixel a column).
struct OutlineMeasure {
    double cx = 0, cy = 0;
    double ax = 0, ay = 0;
    bool clockwise = false;
    double Length() const { return 4 * (ax + ay); }
    double At(int x, int y) const;
};
// The outline of the ellipse through the pixels of [left, right) x [top, bottom),
// and that of a rounded rectangle whose corners are ellipses of the given
// diameters (0: square corners).
OutlineMeasure EllipseMeasure(const RECT& box, bool clockwise);
OutlineMeasure RoundRectMeasure(const RECT& box, int cornerWidth, int cornerHeight, bool clockwise);
// Writes the pixels of `shape` where `keep` holds with the pen's style, each
// pixel's place along the outline given by `position`.
void FillStyled(Target& target, const RowSpans& shape, const std::function<bool(int, int)>& keep,
                const std::function<long(int, int)>& position, const Pen& pen);
// The one-pixel ring of `outer` (its pixels with a 4-neighbour outside),
// styled along `measure`.
void StyledRing(Target& target, const RowSpans& outer, const OutlineMeasure& measure, const Pen& pen);

// Whether shapes from boxes and radials run clockwise on the device: the
// DC's arc direction, turned over by a map that flips one axis.
bool ClockwiseOnDevice(const DcState& s);

// The corners of a logical box as a closed figure from its top-left corner
// in the DC's arc direction, through a transform that may rotate.
std::vector<DPoint> BoxFigure(const DcState& s, int left, int top, int right, int bottom);

// Curves as polylines in device space.
std::vector<DPoint> EllipsePolygon(double left, double top, double right, double bottom);
std::vector<DPoint> FlattenBezier(const std::vector<DPoint>& controls);  // 1 + 3n points

// Appends to the open path of `dc` instead of drawing; false when no path is open.
bool AddToPath(HDC__& dc, const std::vector<DPoint>& points, bool closed, bool continuesFigure);
std::vector<DPoint> DevicePoints(const DcState& s, const POINT* points, size_t count);

}  // namespace platform::gdi
