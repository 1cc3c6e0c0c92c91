// Polygon filling by scanlines, and Polygon / PolyPolygon.
#include <algorithm>
#include <cmath>

#include "gdi/Shapes.h"

namespace platform::gdi {
namespace {

// Where an edge meets a pixel row, with +1 for an edge going down the bitmap and -1 for one going
// up.
struct Crossing {
    double x;
    int winding;
};

struct Edge {
    double x0, y0, x1, y1;
};

// The last point joins back to the first, so polygons need not repeat it. Horizontal edges are
// dropped: they bound no row, and the slope division in FillPolygons would divide by zero.
std::vector<Edge> EdgesOf(const std::vector<std::vector<DPoint>>& polygons) {
    std::vector<Edge> edges;
    for (const auto& poly : polygons)
        for (size_t i = 0; i < poly.size(); ++i) {
            const DPoint& a = poly[i];
            const DPoint& b = poly[(i + 1) % poly.size()];
            if (a.y != b.y) edges.push_back(Edge{a.x, a.y, b.x, b.y});
        }
    return edges;
}

// [first, last) pixel columns whose centres lie in [a, b).
void Emit(Target& target, int y, double a, double b, const Ink& ink, uint8_t rop) {
    // Centres sit on whole coordinates, so [1.5, 4) gives columns 2 and 3. Column 4 belongs to a
    // span starting at 4, so neighbouring spans share no pixel.
    double first = std::ceil(a), last = std::ceil(b);
    // Keeps the conversion to int in range for far-off coordinates.
    first = std::max(first, -1e9), last = std::min(last, 1e9);
    if (first < last) FillSpan(target, y, int(first), int(last), ink, rop);
}

}  // namespace

void FillPolygons(Target& target, const std::vector<std::vector<DPoint>>& polygons, int fillMode, const Ink& ink,
                  uint8_t rop) {
    std::vector<Edge> edges = EdgesOf(polygons);
    if (edges.empty()) return;
    double minY = 1e18, maxY = -1e18;
    for (const Edge& e : edges) minY = std::min({minY, e.y0, e.y1}), maxY = std::max({maxY, e.y0, e.y1});
    RECT box = Bounds(target.clip);
    int top = int(std::max(std::ceil(minY), double(box.top)));
    int bottom = int(std::min(std::ceil(maxY), double(box.bottom)));
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (const Edge& e : edges) {
            bool down = e.y1 > e.y0;
            double lo = down ? e.y0 : e.y1, hi = down ? e.y1 : e.y0;
            // The lower end is left out so that a vertex shared by two edges counts once: with
            // edges over rows 0 to 5 and 5 to 9, row 5 meets the second alone. A closed polygon
            // therefore gives an even number of crossings.
            if (y < lo || y >= hi) continue;
            // An edge from (0, 0) to (10, 4) meets row 1 at 0 + 1 * 10 / 4 = 2.5.
            double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.push_back(Crossing{x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        if (fillMode == WINDING) {
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                // Two nested squares drawn the same way, crossed at 0, 2, 6 and 8, give sums 1, 2,
                // 1 and fill 0 to 8. The alternate branch pairs the crossings and fills 0 to 2 and
                // 6 to 8.
                if (winding) Emit(target, y, crossings[i].x, crossings[i + 1].x, ink, rop);
            }
        } else {
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                Emit(target, y, crossings[i].x, crossings[i + 1].x, ink, rop);
        }
    }
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || !points || !counts || polygons <= 0) return FALSE;
    std::vector<std::vector<DPoint>> shapes;
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        // A short polygon fails the whole call before any figure reaches the path or the bitmap.
        if (counts[i] < 2) return FALSE;
        shapes.push_back(DevicePoints(context->state, points + at, size_t(counts[i])));
        at += size_t(counts[i]);
    }
    if (context->path.phase == PathState::Phase::Open) {
        for (const auto& shape : shapes) AddToPath(*context, shape, true, false);
        return TRUE;
    }
    Target target;
    // A DC without pixels still reports success.
    if (!MakeTarget(*context, target)) return TRUE;
    Ink brush;
    uint8_t rop;
    // The fill goes first so that the outline lies over its edge.
    if (BrushOf(*context, target, brush, rop)) FillPolygons(target, shapes, context->state.polyFillMode, brush, rop);
    Stroke(target, PenOf(*context, target), shapes, true);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    INT counts[1] = {count};
    return PolyPolygon(dc, points, counts, 1);
}
