// Ellipses, rounded rectangles, arcs, pies and chords. The curve of a box
// (l, t, r, b) goes through the pixels at its edges: [l, r) x [t, b).
// Arcs run from the start radial to the end radial in the DC's arc
// direction; a styled pen's pattern starts at the start radial, and for
// whole outlines at the 3 o'clock point.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "gdi/Shapes.h"

using namespace platform::gdi;

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

RowSpans EllipseOf(const RECT& r, RowWindow rows) { return EllipseSpans(r.left, r.top, r.right, r.bottom, rows); }

// The pen's ring and the brush's inside of a one-span-per-row shape made
// by `shape` from a box.
void DrawSpanShape(HDC__& dc, Target& target, const RECT& box, const std::function<RowSpans(const RECT&)>& shape,
                   const OutlineMeasure& measure) {
    Pen pen = PenOf(dc, target);
    Ink brush;
    uint8_t brushRop = 0xF0;
    bool filled = BrushOf(dc, target, brush, brushRop);
    if (!pen.visible) {
        if (filled) FillSpans(target, shape(RECT{box.left, box.top, box.right - 1, box.bottom - 1}), brush, brushRop);
        return;
    }
    if (pen.Dashed()) {  // one pixel wide
        RowSpans outer = shape(box);
        if (filled) FillSpans(target, Interior(outer), brush, brushRop);
        StyledRing(target, outer, measure, pen);
        return;
    }
    int w = pen.width;
    RECT outerBox = pen.style == PS_INSIDEFRAME || w == 1
                        ? box
                        : RECT{box.left - w / 2, box.top - w / 2, box.right + (w - 1) / 2, box.bottom + (w - 1) / 2};
    RowSpans outer = shape(outerBox);
    RowSpans inner = w == 1 ? Interior(outer) : shape(Shrunk(outerBox, w));
    if (filled) FillSpans(target, inner, brush, brushRop);
    FillRing(target, outer, inner, pen.ink, pen.rop);
}

// Logical shapes under a rotating world transform become polygons.
// From 3 o'clock, in the DC's arc direction.
std::vector<DPoint> MappedEllipse(const DcState& s, int l, int t, int r, int b) {
    std::vector<DPoint> points = EllipsePolygon(l, t, r, b);
    if (s.arcDirection == AD_CLOCKWISE) std::reverse(points.begin() + 1, points.end());
    for (DPoint& p : points) p = ToDeviceExact(s, p.x, p.y);
    return points;
}

void DrawPolygonShape(HDC__& dc, Target& target, const std::vector<DPoint>& polygon) {
    Ink brush;
    uint8_t rop;
    if (BrushOf(dc, target, brush, rop)) FillPolygons(target, {polygon}, ALTERNATE, brush, rop);
    Stroke(target, PenOf(dc, target), {polygon}, true);
}

// Kept counter-clockwise on the device: a clockwise arc covers the pixels
// of the counter-clockwise one between the same radials swapped, and is
// only walked the other way.
struct ArcGeometry {
    double cx, cy, rx, ry;  // in pixel indices
    double start, sweep;    // radians, counter-clockwise on screen
    POINT startPoint, endPoint;
    bool reversed = false;  // drawn from endPoint to startPoint

    POINT FigureStart() const { return reversed ? endPoint : startPoint; }
    POINT FigureEnd() const { return reversed ? startPoint : endPoint; }

    double AngleOf(double x, double y) const { return std::atan2(-(y - cy), x - cx); }
    bool InSweep(int x, int y) const {
        double d = std::fmod(AngleOf(x, y) - start + 2 * kTwoPi, kTwoPi);
        return d <= sweep + 1e-9;
    }
    // The right-hand side of the chord from the start to the end point,
    // where a counter-clockwise arc lies.
    bool OnArcSide(int x, int y) const {
        double ex = endPoint.x - startPoint.x, ey = -(endPoint.y - startPoint.y);
        double px = x - startPoint.x, py = -(y - startPoint.y);
        return ex * py - ey * px <= 0;
    }
    POINT At(double angle) const {
        return POINT{RoundToLong(cx + rx * std::cos(angle)), RoundToLong(cy - ry * std::sin(angle))};
    }
    std::vector<DPoint> Polyline() const {
        // Enough points for a smooth curve on any bitmap, and no more: radii
        // from files can be in the millions.
        int steps = int(std::clamp((rx + ry) * sweep / 2, 8.0, 2048.0));
        std::vector<DPoint> points;
        for (int i = 0; i <= steps; ++i) {
            double a = start + sweep * i / steps;
            points.push_back(DPoint{cx + rx * std::cos(a), cy - ry * std::sin(a)});
        }
        return points;
    }
    // The curve in the order it is drawn.
    std::vector<DPoint> Figure() const {
        std::vector<DPoint> points = Polyline();
        if (reversed) std::reverse(points.begin(), points.end());
        return points;
    }
};

ArcGeometry MakeArc(const RECT& box, POINT startRadial, POINT endRadial, bool clockwise) {
    ArcGeometry g;
    g.reversed = clockwise;
    if (clockwise) std::swap(startRadial, endRadial);
    g.cx = (double(box.left) + box.right - 1) / 2.0;
    g.cy = (double(box.top) + box.bottom - 1) / 2.0;
    g.rx = (double(box.right) - box.left - 1) / 2.0;
    g.ry = (double(box.bottom) - box.top - 1) / 2.0;
    g.start = g.AngleOf(startRadial.x, startRadial.y);
    double end = g.AngleOf(endRadial.x, endRadial.y);
    g.sweep = std::fmod(end - g.start + 2 * kTwoPi, kTwoPi);
    if (g.sweep < 1e-12) g.sweep = kTwoPi;  // start and end on one radial: the whole ellipse
    g.startPoint = g.At(g.start);
    g.endPoint = g.At(g.start + g.sweep);
    return g;
}

// Writes the pixels of `shape` for which `keep` holds.
// Only the columns of the drawable area are tested: a span of an arc from a
// file can be a billion pixels wide.
void FillWhere(Target& target, const RowSpans& shape, const std::function<bool(int, int)>& keep, const Ink& ink,
               uint8_t rop) {
    const RECT box = Bounds(target.clip);
    for (size_t i = 0; i < shape.spans.size(); ++i) {
        int y = shape.top + int(i);
        if (y < box.top || y >= box.bottom) continue;
        auto [a, b] = shape.spans[i];
        a = std::max(a, int(box.left));
        b = std::min(b, int(box.right));
        for (int x = a; x < b;) {
            if (!keep(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < b && keep(x, y)) ++x;
            FillSpan(target, y, start, x, ink, rop);
        }
    }
}

enum class ArcKind { Arc, Pie, Chord };

// The arc's outline pixels with the pen's style, the pattern running from
// the start of the figure along the arc and on through the straight sides.
void StyledArc(Target& target, const Pen& pen, ArcKind kind, const ArcGeometry& g, const RowSpans& ring,
               const std::function<bool(int, int)>& onArc, const RECT& box) {
    OutlineMeasure measure = EllipseMeasure(box, g.reversed);
    double length = measure.Length();
    double origin = measure.At(g.FigureStart().x, g.FigureStart().y);
    auto along = [&](int x, int y) {
        return length > 0 ? long(std::floor(std::fmod(measure.At(x, y) - origin + length, length) + 1e-9)) : 0L;
    };
    FillStyled(target, ring, onArc, along, pen);
    long position = g.sweep >= kTwoPi - 1e-9 ? long(std::lround(length)) : along(g.FigureEnd().x, g.FigureEnd().y);
    POINT centre{RoundToLong(g.cx), RoundToLong(g.cy)};
    if (kind == ArcKind::Pie) {
        position = StyledLine(target, g.FigureEnd(), centre, pen, position);
        StyledLine(target, centre, g.FigureStart(), pen, position);
    } else if (kind == ArcKind::Chord) {
        StyledLine(target, g.FigureEnd(), g.FigureStart(), pen, position);
    }
}

void ThinArc(Target& target, const Pen& pen, ArcKind kind, const ArcGeometry& g, const RowSpans& outer,
             const RowSpans& inner, const RECT& box) {
    auto onArc = [&](int x, int y) {
        auto [a, b] = y - inner.top >= 0 && y - inner.top < int(inner.spans.size()) ? inner.spans[size_t(y - inner.top)]
                                                                                    : std::pair{0, 0};
        return (x < a || x >= b) && g.InSweep(x, y);
    };
    if (pen.Dashed()) {
        StyledArc(target, pen, kind, g, outer, onArc, box);
        return;
    }
    FillWhere(target, outer, onArc, pen.ink, pen.rop);
    POINT centre{RoundToLong(g.cx), RoundToLong(g.cy)};
    if (kind == ArcKind::Pie) {
        ThinLine(target, centre, g.startPoint, pen.ink, pen.rop);
        ThinLine(target, g.endPoint, centre, pen.ink, pen.rop);
    } else if (kind == ArcKind::Chord) {
        ThinLine(target, g.endPoint, g.startPoint, pen.ink, pen.rop);
    }
}

BOOL DrawArc(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool updatePosition) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    const DcState& s = context->state;
    RECT box = ToDeviceBox(s, l, t, r, b);
    ArcGeometry g =
        MakeArc(box, ToDevicePoint(s, POINT{xs, ys}), ToDevicePoint(s, POINT{xe, ye}), ClockwiseOnDevice(s));
    if (updatePosition) {
        POINT first = ToLogical(dc, g.FigureStart());
        LineTo(dc, first.x, first.y);
        context->state.position = ToLogical(dc, g.FigureEnd());
    }
    std::vector<DPoint> outline = g.Figure();
    if (kind == ArcKind::Pie) outline.push_back(DPoint{g.cx, g.cy});
    if (AddToPath(*context, outline, kind != ArcKind::Arc, updatePosition)) return TRUE;
    Target target;
    if (!MakeTarget(*context, target) || IsEmpty(box)) return TRUE;
    Pen pen = PenOf(*context, target);
    Ink brush;
    uint8_t brushRop = 0xF0;
    RowWindow rows = VisibleRows(target);
    RowSpans outer = EllipseOf(box, rows);
    RowSpans inner = Interior(outer);
    if (kind != ArcKind::Arc && BrushOf(*context, target, brush, brushRop)) {
        const RowSpans& area =
            pen.visible ? inner : EllipseOf(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, rows);
        if (kind == ArcKind::Pie) {
            FillWhere(target, area, [&](int x, int y) { return g.InSweep(x, y); }, brush, brushRop);
        } else {
            FillWhere(target, area, [&](int x, int y) { return g.OnArcSide(x, y); }, brush, brushRop);
        }
    }
    if (!pen.visible) return TRUE;
    if (pen.width > 1) {
        Stroke(target, pen, {outline}, kind != ArcKind::Arc);
        return TRUE;
    }
    ThinArc(target, pen, kind, g, outer, inner, box);
    return TRUE;
}

}  // namespace

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    const DcState& s = context->state;
    if (AddToPath(*context, MappedEllipse(s, left, top, right, bottom), true, false)) return TRUE;
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    if (!KeepsAxes(s)) {
        DrawPolygonShape(*context, target, MappedEllipse(s, left, top, right, bottom));
        return TRUE;
    }
    RowWindow rows = VisibleRows(target);
    RECT box = ToDeviceBox(s, left, top, right, bottom);
    DrawSpanShape(*context, target, box, [rows](const RECT& r) { return EllipseOf(r, rows); },
                  EllipseMeasure(box, ClockwiseOnDevice(s)));
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    const DcState& s = context->state;
    RECT box = ToDeviceBox(s, left, top, right, bottom);
    // Corner sizes from a file can be anything: in doubles, then pinned.
    int cw = RoundToLong(std::fabs(double(width)) * DeviceScaleX(s));
    int ch = RoundToLong(std::fabs(double(height)) * std::abs(LogicalToDeviceScaleY(dc)));
    RowWindow rows;  // set once the target is known
    auto shape = [&](const RECT& r) {
        int64_t shrink = (int64_t(box.right) - box.left) - (int64_t(r.right) - r.left);
        auto corner = [shrink](int size) { return int(std::clamp<int64_t>(size - shrink, 0, INT_MAX)); };
        return RoundRectSpans(r.left, r.top, r.right, r.bottom, corner(cw), corner(ch), rows);
    };
    if (context->path.phase == PathState::Phase::Open || !KeepsAxes(s)) {
        std::vector<DPoint> polygon = BoxFigure(s, left, top, right, bottom);
        if (AddToPath(*context, polygon, true, false)) return TRUE;
        Target target;
        if (MakeTarget(*context, target)) DrawPolygonShape(*context, target, polygon);
        return TRUE;
    }
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    rows = VisibleRows(target);
    DrawSpanShape(*context, target, box, shape, RoundRectMeasure(box, cw, ch, ClockwiseOnDevice(s)));
    return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye, true);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye, false);
}
