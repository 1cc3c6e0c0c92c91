// Paths: figures recorded in device coordinates between BeginPath and
// EndPath, then filled or stroked with the DC's brush and pen.
#include "gdi/Shapes.h"

namespace platform::gdi {

// The result tells the caller whether the points were taken: true means a path is being recorded
// and nothing should be painted, false means draw now.
bool AddToPath(HDC__& dc, const std::vector<DPoint>& points, bool closed, bool continuesFigure) {
    PathState& path = dc.path;
    if (path.phase != PathState::Phase::Open) return false;
    // Empty input counts as taken. It also protects the begin() + 1 below.
    if (points.empty()) return true;
    // A continued line repeats the point where the figure ended, so that point is dropped. After a
    // move to A, LineTo B starts {A, B}; LineTo C then passes {B, C} and only C is added, giving
    // {A, B, C}.
    if (continuesFigure && path.figureOpen && !path.figures.empty() && !path.figures.back().closed) {
        auto& figure = path.figures.back().points;
        figure.insert(figure.end(), points.begin() + 1, points.end());
    } else {
        path.figures.push_back(PathFigure{points, closed});
    }
    path.figureOpen = !closed;
    return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// Null covers both an unknown DC and a path that is not finished: EndPath must have been called
// before a path can be used.
HDC__* WithClosedPath(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    return context && context->path.phase == PathState::Phase::Closed ? context : nullptr;
}

std::vector<std::vector<DPoint>> Figures(const PathState& path, bool closedOnly) {
    std::vector<std::vector<DPoint>> out;
    for (const PathFigure& f : path.figures) {
        if (closedOnly && !f.closed) continue;
        out.push_back(f.points);
    }
    return out;
}

// Fills every figure (open ones closed implicitly) and/or strokes them.
BOOL Render(HDC dc, bool fill, bool stroke) {
    HDC__* context = WithClosedPath(dc);
    if (!context) return FALSE;
    Target target;
    // Without a target nothing is painted, but the path is still used up and the call succeeds.
    if (MakeTarget(*context, target)) {
        // The fill comes first so that the outline lies on top of it.
        if (fill) {
            Ink brush;
            uint8_t rop;
            // When BrushOf returns false the fill is skipped, and brush and rop are not read.
            if (BrushOf(*context, target, brush, rop))
                FillPolygons(target, Figures(context->path, false), context->state.polyFillMode, brush, rop);
        }
        if (stroke) {
            Pen pen = PenOf(*context, target);
            // Figures are stroked one by one because each has its own closed flag, which decides
            // whether its ends are joined.
            for (const PathFigure& f : context->path.figures) Stroke(target, pen, {f.points}, f.closed);
        }
    }
    // Painting consumes the path, so a second FillPath or StrokePath fails until a new path is
    // recorded.
    context->path = PathState{};
    return TRUE;
}

}  // namespace

BOOL BeginPath(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    // Starting a path throws away the earlier one, even if it was finished but not yet used.
    context->path = PathState{};
    context->path.phase = PathState::Phase::Open;
    return TRUE;
}

BOOL EndPath(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || context->path.phase != PathState::Phase::Open) return FALSE;
    context->path.phase = PathState::Phase::Closed;
    return TRUE;
}

BOOL AbortPath(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context) return FALSE;
    context->path = PathState{};
    return TRUE;
}

BOOL CloseFigure(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || context->path.phase != PathState::Phase::Open) return FALSE;
    // Only the last figure is closed. Clearing figureOpen makes the next LineTo begin a new figure
    // instead of adding to this one.
    if (!context->path.figures.empty()) context->path.figures.back().closed = true;
    context->path.figureOpen = false;
    return TRUE;
}

BOOL FillPath(HDC dc) { return Render(dc, true, false); }
BOOL StrokePath(HDC dc) { return Render(dc, false, true); }
BOOL StrokeAndFillPath(HDC dc) { return Render(dc, true, true); }

BOOL SelectClipPath(HDC dc, int mode) {
    HDC__* context = WithClosedPath(dc);
    if (!context) return FALSE;
    // The path's area as a region: its filled pixels, row by row.
    Surface* surface = SurfaceOf(*context);
    if (!surface) return FALSE;
    Surface coverage;
    // One byte per pixel lets the scan below test pixels directly. On failure the path is kept.
    if (!AllocateSurface(coverage, surface->width, surface->height, 8, true)) return FALSE;
    // The target is clipped only to the surface itself, not to the DC's present clip; mode settles
    // how the two combine later.
    Target target{context, &coverage, {RECT{0, 0, coverage.width, coverage.height}}};
    Ink one;
    // Any non-zero value would do, since the scan only tells set pixels from unset ones.
    one.value = 1;
    FillPolygons(target, Figures(context->path, false), context->state.polyFillMode, one, 0xF0);
    RectList rects;
    for (int y = 0; y < coverage.height; ++y) {
        const uint8_t* row = coverage.Row(y);
        for (int x = 0; x < coverage.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            // Each run of set pixels becomes a rectangle one row high with an exclusive right
            // edge: for a row 0 0 1 1 1 0 it spans x = 2 to 5.
            int start = x;
            while (x < coverage.width && row[x]) ++x;
            rects.push_back(RECT{start, y, x, y + 1});
        }
    }
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Region rectangles must be disjoint and sorted by top, then left. Writing the list directly
    // skips the region calls that would keep it so, hence Normalized.
    FindRegion(region)->rects = Normalized(rects);
    int result = ExtSelectClipRgn(dc, region, mode);
    // The region was only a carrier for the rectangles and is freed here, or each call would leave
    // one more live object.
    DeleteObject(region);
    context->path = PathState{};
    return result != ERROR;
}
