// Shapes with one span per row (ellipses, rounded rectangles) and their
// rings.
#include <algorithm>
#include <climits>
#include <cmath>

#include "gdi/Shapes.h"

namespace platform::gdi {
namespace {

// Limiting to half the int range leaves room for the later + 1 and for looking at neighbouring
// rows.
int ClampToInt(double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); }

// Pixel columns whose centres lie within half-width `half` of `centre`.
std::pair<int, int> CentredSpan(double centre, double half) {
    // Column x has its centre at x + 0.5, hence the half. Centre 5 with half-width 2.5 gives {2,
    // 8}: the centres 2.5 and 7.5 lie exactly on the edge and count as inside. The small tolerance
    // keeps such columns when rounding puts them just outside.
    int first = ClampToInt(std::ceil(centre - half - 0.5 - 1e-9));
    int last = ClampToInt(std::floor(centre + half - 0.5 + 1e-9));
    return {first, last + 1};
}

std::pair<int, int> SpanAt(const RowSpans& s, int y) {
    // Rows outside the shape read as empty, so callers can ask for the row above the first or
    // below the last.
    int i = y - s.top;
    if (i < 0 || i >= int(s.spans.size())) return {0, 0};
    return s.spans[size_t(i)];
}

}  // namespace

RowWindow VisibleRows(const Target& target) {
    RECT box = Bounds(target.clip);
    return RowWindow{box.top - 1, box.bottom + 1};
}

// Each row is measured at its centre, y + 0.5. For the box (0, 0, 4, 4), row 0 has dy = -0.75 and
// a half-width of about 1.32, which gives {1, 3}; row 1 gives {0, 4}.
RowSpans EllipseSpans(double left, double top, double right, double bottom, RowWindow rows) {
    RowSpans shape;
    shape.top = std::max(ClampToInt(std::floor(top)), rows.first);
    int end = std::min(ClampToInt(std::ceil(bottom)), rows.last);
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = (right - left) / 2, ry = (bottom - top) / 2;
    // A flat or reversed box yields no rows, and the divisions by ry below need it positive.
    if (rx <= 0 || ry <= 0) return shape;
    for (int y = shape.top; y < end; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        if (std::fabs(dy) > 1) {
            // Missed rows still get an entry, because spans[i] has to stay row top + i.
            shape.spans.push_back({0, 0});
            continue;
        }
        shape.spans.push_back(CentredSpan(cx, rx * std::sqrt(1 - dy * dy)));
    }
    return shape;
}

RowSpans RoundRectSpans(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight,
                        RowWindow rows) {
    RowSpans shape;
    shape.top = std::max(top, rows.first);
    int end = std::min(bottom, rows.last);
    // The corner sizes are diameters: their sign is dropped, they are limited to the box and then
    // halved. Subtracting as doubles keeps extreme boxes from overflowing int.
    double rx = std::min(double(std::abs(cornerWidth)), double(right) - left) / 2.0;
    double ry = std::min(double(std::abs(cornerHeight)), double(bottom) - top) / 2.0;
    for (int y = shape.top; y < end; ++y) {
        double centre = y + 0.5;
        double inset = 0;
        // `corner` is the centre line of the nearest corner ellipse, or the row's own centre
        // between the corners, where the inset stays 0. In a 10 by 10 box with 4 by 4 corners, row
        // 0 has dy = -0.75 and an inset of about 0.68, giving {1, 9}.
        double corner = centre < top + ry ? top + ry : centre > bottom - ry ? bottom - ry : centre;
        if (corner != centre && ry > 0) {
            double dy = (centre - corner) / ry;
            inset = dy * dy >= 1 ? rx : rx - rx * std::sqrt(1 - dy * dy);
        }
        // Both ends round the same way because the right one is exclusive; without an inset they
        // come out as exactly left and right.
        shape.spans.push_back({ClampToInt(std::ceil(left + inset - 0.5 - 1e-9)),
                               ClampToInt(std::ceil(right - inset - 0.5 - 1e-9))});
    }
    return shape;
}

// A pixel stays if its left, right, upper and lower neighbours are all in the shape. With the rows
// {1, 3}, {0, 4}, {0, 4}, the middle one becomes {1, 3}. The result keeps the same top and number
// of rows. Where a row window cut the shape, the outermost rows lose all their pixels, as if the
// shape ended there.
RowSpans Interior(const RowSpans& s) {
    RowSpans inner;
    inner.top = s.top;
    for (size_t i = 0; i < s.spans.size(); ++i) {
        int y = s.top + int(i);
        auto [a, b] = s.spans[i];
        auto [a1, b1] = SpanAt(s, y - 1);
        auto [a2, b2] = SpanAt(s, y + 1);
        int first = std::max({a + 1, a1, a2}), last = std::min({b - 1, b1, b2});
        if (a1 >= b1 || a2 >= b2) first = last = 0;
        inner.spans.push_back(first < last ? std::pair{first, last} : std::pair{0, 0});
    }
    return inner;
}

void FillSpans(Target& target, const RowSpans& shape, const Ink& ink, uint8_t rop) {
    for (size_t i = 0; i < shape.spans.size(); ++i)
        FillSpan(target, shape.top + int(i), shape.spans[i].first, shape.spans[i].second, ink, rop);
}

void FillRing(Target& target, const RowSpans& outer, const RowSpans& inner, const Ink& ink, uint8_t rop) {
    for (size_t i = 0; i < outer.spans.size(); ++i) {
        int y = outer.top + int(i);
        auto [a, b] = outer.spans[i];
        auto [c, d] = SpanAt(inner, y);
        if (c >= d) {
            FillSpan(target, y, a, b, ink, rop);
            continue;
        }
        // The pieces left and right of the hole do not overlap, so an XOR mode touches each pixel
        // once: outer {0, 4} with inner {1, 3} leaves [0, 1) and [3, 4).
        FillSpan(target, y, a, std::min(b, c), ink, rop);
        FillSpan(target, y, std::max(a, d), b, ink, rop);
    }
}

std::vector<DPoint> EllipsePolygon(double left, double top, double right, double bottom) {
    double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    // Clamped before it becomes an int: a reversed or huge box (or NaN) must
    // not overflow the conversion.
    const double wanted = (std::abs(rx) + std::abs(ry)) * 2;
    // Radii of 50 and 50 give 200 points. NaN fails both comparisons and ends up with 16.
    const int steps = wanted >= 720 ? 720 : wanted > 16 ? int(wanted) : 16;
    std::vector<DPoint> points;
    for (int i = 0; i < steps; ++i) {
        double a = 2 * 3.14159265358979323846 * i / steps;
        // The points start at the right end of the horizontal axis and go counter-clockwise on the
        // screen, as y is subtracted. The first point is not repeated, so the caller has to close
        // the figure.
        points.push_back(DPoint{cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return points;
}

std::vector<DPoint> FlattenBezier(const std::vector<DPoint>& c) {
    std::vector<DPoint> out;
    if (c.empty()) return out;
    out.push_back(c[0]);
    // Each curve starts at the end point of the one before, so the index advances by three. Points
    // left over after the last complete curve are ignored.
    for (size_t i = 0; i + 3 < c.size(); i += 3) {
        const DPoint &p0 = c[i], &p1 = c[i + 1], &p2 = c[i + 2], &p3 = c[i + 3];
        double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                        std::hypot(p3.x - p2.x, p3.y - p2.y);
        // Clamped before it becomes an int: control points from a file can
        // lie any distance apart (or be no number).
        const double wanted = length / 2;
        // About one step for every two pixels of the control polygon: a length of 100 gives 50.
        // NaN falls through to a single step.
        const int steps = wanted >= 256 ? 256 : wanted > 1 ? int(wanted) : 1;
        // Starting at 1 avoids repeating the shared start point, and the last step has t = 1,
        // which lands on p3.
        for (int s = 1; s <= steps; ++s) {
            double t = double(s) / steps, u = 1 - t;
            out.push_back(DPoint{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                                 u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
        }
    }
    return out;
}

}  // namespace platform::gdi
