// Styled one-pixel pens: the dash patterns, and where a pixel of a closed
// outline falls along it so that rings drawn row by row are styled as if
// walked.
#include <algorithm>
#include <cmath>

#include "gdi/Shapes.h"

namespace platform::gdi {
namespace {

// One style unit is one pixel on our bitmaps.
const std::vector<int>& PredefinedDashes(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        alternate{1, 1}, solid;
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    case PS_ALTERNATE: return alternate;
    default: return solid;
    }
}

// An odd number of entries swaps dashes and gaps each time round, which is
// the list twice over.
std::vector<int> UserDashes(const std::vector<DWORD>& entries) {
    constexpr DWORD kLongest = 1 << 20;  // keeps the period far from overflowing
    std::vector<int> dashes;
    long total = 0;
    for (DWORD e : entries) {
        dashes.push_back(int(std::min(e, kLongest)));
        total += dashes.back();
    }
    if (total == 0) return {};
    if (dashes.size() % 2) {
        std::vector<int> once = dashes;
        dashes.insert(dashes.end(), once.begin(), once.end());
    }
    return dashes;
}

// The point of 45-degree slope on an ellipse of radii (rx, ry), from its centre.
DPoint DiagonalPoint(double rx, double ry) {
    double norm = std::hypot(rx, ry);
    if (norm == 0) return DPoint{0, 0};
    return DPoint{rx * rx / norm, ry * ry / norm};
}

OutlineMeasure CentredOn(const RECT& box, bool clockwise) {
    OutlineMeasure m;
    m.cx = (double(box.left) + box.right - 1) / 2;
    m.cy = (double(box.top) + box.bottom - 1) / 2;
    m.clockwise = clockwise;
    return m;
}

}  // namespace

std::vector<int> DashesOf(const PenObject& pen) {
    if (pen.extended && (pen.flags & PS_GEOMETRIC)) return {};  // geometric pens draw solid
    if (pen.style == PS_USERSTYLE) return UserDashes(pen.userStyle);
    return PredefinedDashes(pen.style);
}

bool DashOn(const std::vector<int>& dashes, long position) {
    long period = 0;
    for (int d : dashes) period += d;
    long at = position % period;
    if (at < 0) at += period;
    for (size_t i = 0; i < dashes.size(); ++i) {
        if (at < dashes[i]) return i % 2 == 0;
        at -= dashes[i];
    }
    return false;
}

double OutlineMeasure::At(int x, int y) const {
    const double dx = x - cx, dy = cy - y;  // up is positive
    const double quarter = ax + ay;
    // From the x axis towards the y axis: steep first, then shallow; and back.
    auto steepFirst = [&](double u, double v) { return std::clamp(v < ay ? v : ay + ax - u, 0.0, quarter); };
    auto shallowFirst = [&](double u, double v) { return std::clamp(v >= ay ? u : ax + ay - v, 0.0, quarter); };
    double along;
    if (dx > 0 && dy >= 0)
        along = steepFirst(dx, dy);
    else if (dx <= 0 && dy > 0)
        along = quarter + shallowFirst(-dx, dy);
    else if (dx < 0 && dy <= 0)
        along = 2 * quarter + steepFirst(-dx, -dy);
    else
        along = 3 * quarter + shallowFirst(dx, -dy);
    return clockwise && along > 0 ? Length() - along : along;
}

OutlineMeasure EllipseMeasure(const RECT& box, bool clockwise) {
    OutlineMeasure m = CentredOn(box, clockwise);
    DPoint d = DiagonalPoint(std::max(0.0, (double(box.right) - box.left - 1) / 2),
                             std::max(0.0, (double(box.bottom) - box.top - 1) / 2));
    m.ax = d.x, m.ay = d.y;
    return m;
}

OutlineMeasure RoundRectMeasure(const RECT& box, int cornerWidth, int cornerHeight, bool clockwise) {
    OutlineMeasure m = CentredOn(box, clockwise);
    double halfWidth = std::max(0.0, (double(box.right) - box.left - 1) / 2);
    double halfHeight = std::max(0.0, (double(box.bottom) - box.top - 1) / 2);
    double rx = std::min(std::abs(double(cornerWidth)) / 2, halfWidth);
    double ry = std::min(std::abs(double(cornerHeight)) / 2, halfHeight);
    DPoint d = rx > 0 && ry > 0 ? DiagonalPoint(rx, ry) : DPoint{0, 0};
    m.ax = halfWidth - rx + d.x;
    m.ay = halfHeight - ry + d.y;
    return m;
}

namespace {

// Writes [a, b) of row y where `keep` holds, each pixel as its position's
// dash or gap. Only the columns of the drawable area are looked at: a span
// of a shape from a file can be a billion pixels wide.
void StyledSpan(Target& target, int y, int a, int b, const std::function<bool(int, int)>& keep,
                const std::function<long(int, int)>& position, const Pen& pen) {
    enum Kind { kNone, kDash, kGap };
    auto kindAt = [&](int x) {
        if (!keep(x, y)) return kNone;
        if (DashOn(pen.dashes, position(x, y))) return kDash;
        return pen.fillsGaps ? kGap : kNone;
    };
    const RECT box = Bounds(target.clip);
    if (y < box.top || y >= box.bottom) return;
    a = std::max(a, int(box.left));
    b = std::min(b, int(box.right));
    for (int x = a; x < b;) {
        Kind kind = kindAt(x);
        int start = x++;
        while (x < b && kindAt(x) == kind) ++x;
        if (kind != kNone) FillSpan(target, y, start, x, kind == kDash ? pen.ink : pen.gapInk, pen.rop);
    }
}

}  // namespace

void FillStyled(Target& target, const RowSpans& shape, const std::function<bool(int, int)>& keep,
                const std::function<long(int, int)>& position, const Pen& pen) {
    for (size_t i = 0; i < shape.spans.size(); ++i)
        StyledSpan(target, shape.top + int(i), shape.spans[i].first, shape.spans[i].second, keep, position, pen);
}

// Only the ring's own pixels are visited, not the inside they surround.
void StyledRing(Target& target, const RowSpans& outer, const OutlineMeasure& measure, const Pen& pen) {
    RowSpans inner = Interior(outer);
    auto everywhere = [](int, int) { return true; };
    auto along = [&](int x, int y) { return long(std::floor(measure.At(x, y) + 1e-9)); };
    for (size_t i = 0; i < outer.spans.size(); ++i) {
        int y = outer.top + int(i);
        auto [a, b] = outer.spans[i];
        auto [c, d] = inner.spans[i];  // Interior keeps the rows of its shape
        if (c >= d) {
            StyledSpan(target, y, a, b, everywhere, along, pen);
            continue;
        }
        StyledSpan(target, y, a, std::min(b, c), everywhere, along, pen);
        StyledSpan(target, y, std::max(a, d), b, everywhere, along, pen);
    }
}

bool ClockwiseOnDevice(const DcState& s) {
    DPoint o = ToDeviceExact(s, 0, 0), x = ToDeviceExact(s, 1, 0), y = ToDeviceExact(s, 0, 1);
    double determinant = (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
    return (s.arcDirection == AD_CLOCKWISE) != (determinant < 0);
}

}  // namespace platform::gdi
