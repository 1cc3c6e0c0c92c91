// Ellipses, rounded rectangles, arcs, pies and chords. The curve of a box
// (l, t, r, b) goes through the pixels at its edges: [l, r) x [t, b).
// Arcs run counter-clockwise (as seen on screen) from the start radial to
// the end radial.
#include <cmath>
#include <functional>

#include "gdi/Shapes.h"

using namespace platform::gdi;

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

RowSpans EllipseOf(const RECT& r, RowWindow rows) { return EllipseSpans(r.left, r.top, r.right, r.bottom, rows); }

// The pen's ring and the brush's inside of a one-span-per-row shape made
// by `shape` from a box.
void DrawSpanShape(HDC__& dc, Target& target, const RECT& box, const std::function<RowSpans(const RECT&)>& shape) {
    Pen pen = PenOf(dc, target);
    Ink brush;
    uint8_t brushRop = 0xF0;
    bool filled = BrushOf(dc, target, brush, brushRop);
    if (!pen.visible) {
        if (filled) FillSpans(target, shape(RECT{box.left, box.top, box.right - 1, box.bottom - 1}), brush, brushRop);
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
std::vector<DPoint> MappedEllipse(const DcState& s, int l, int t, int r, int b) {
    std::vector<DPoint> points = EllipsePolygon(l, t, r, b);
    for (DPoint& p : points) p = ToDeviceExact(s, p.x, p.y);
    return points;
}

void DrawPolygonShape(HDC__& dc, Target& target, const std::vector<DPoint>& polygon) {
    Ink brush;
    uint8_t rop;
    if (BrushOf(dc, target, brush, rop)) FillPolygons(target, {polygon}, ALTERNATE, brush, rop);
    Stroke(target, PenOf(dc, target), {polygon}, true);
}

struct ArcGeometry {
    double cx, cy, rx, ry;  // in pixel indices
    double start, sweep;    // radians, counter-clockwise on screen
    POINT startPoint, endPoint;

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
};

ArcGeometry MakeArc(const RECT& box, POINT startRadial, POINT endRadial) {
    ArcGeometry g;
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

BOOL DrawArc(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool updatePosition) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    const DcState& s = context->state;
    RECT box = ToDeviceBox(s, l, t, r, b);
    ArcGeometry g = MakeArc(box, ToDevicePoint(s, POINT{xs, ys}), ToDevicePoint(s, POINT{xe, ye}));
    std::vector<DPoint> curve = g.Polyline();
    if (updatePosition) {
        LineTo(dc, ToLogical(dc, g.startPoint).x, ToLogical(dc, g.startPoint).y);
        context->state.position = ToLogical(dc, g.endPoint);
    }
    std::vector<DPoint> outline = curve;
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
    RowSpans ring = outer;
    FillWhere(target, ring, [&](int x, int y) {
        auto [a, bb] = y - inner.top >= 0 && y - inner.top < int(inner.spans.size()) ? inner.spans[size_t(y - inner.top)]
                                                                                     : std::pair{0, 0};
        return (x < a || x >= bb) && g.InSweep(x, y);
    }, pen.ink, pen.rop);
    POINT centre{RoundToLong(g.cx), RoundToLong(g.cy)};
    if (kind == ArcKind::Pie) {
        ThinLine(target, centre, g.startPoint, pen.ink, pen.rop);
        ThinLine(target, g.endPoint, centre, pen.ink, pen.rop);
    } else if (kind == ArcKind::Chord) {
        ThinLine(target, g.endPoint, g.startPoint, pen.ink, pen.rop);
    }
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
    DrawSpanShape(*context, target, ToDeviceBox(s, left, top, right, bottom),
                  [rows](const RECT& r) { return EllipseOf(r, rows); });
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    const DcState& s = context->state;
    RECT box = ToDeviceBox(s, left, top, right, bottom);
    int cw = int(std::lround(std::abs(width) * DeviceScaleX(s)));
    int ch = int(std::lround(std::abs(height) * std::abs(LogicalToDeviceScaleY(dc))));
    RowWindow rows;  // set once the target is known
    auto shape = [&](const RECT& r) {
        int64_t shrink = (int64_t(box.right) - box.left) - (int64_t(r.right) - r.left);
        auto corner = [shrink](int size) { return int(std::clamp<int64_t>(size - shrink, 0, INT_MAX)); };
        return RoundRectSpans(r.left, r.top, r.right, r.bottom, corner(cw), corner(ch), rows);
    };
    if (context->path.phase == PathState::Phase::Open || !KeepsAxes(s)) {
        POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        std::vector<DPoint> polygon = DevicePoints(s, corners, 4);
        if (AddToPath(*context, polygon, true, false)) return TRUE;
        Target target;
        if (MakeTarget(*context, target)) DrawPolygonShape(*context, target, polygon);
        return TRUE;
    }
    Target target;
    if (!MakeTarget(*context, target)) return TRUE;
    rows = VisibleRows(target);
    DrawSpanShape(*context, target, box, shape);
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
