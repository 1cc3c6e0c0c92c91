// Pens: one-pixel lines (solid or styled) by our own Bresenham, wider
// strokes from a Cairo coverage mask (no anti-aliasing) whose pixels we
// write ourselves.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi/Rop.h"
#include "gdi/Shapes.h"

namespace platform::gdi {
namespace {

// Collects the pixels of a line into horizontal runs.
struct RunWriter {
    Target& target;
    const Ink& ink;
    uint8_t rop;
    int y = 0, x0 = 0, x1 = 0;
    bool open = false;

    void Add(int x, int row) {
        if (open && row == y && x == x1) {
            ++x1;
            return;
        }
        if (open && row == y && x == x0 - 1) {
            --x0;
            return;
        }
        Flush();
        y = row, x0 = x, x1 = x + 1, open = true;
    }
    void Flush() {
        if (open) FillSpan(target, y, x0, x1, ink, rop);
        open = false;
    }
};

cairo_line_cap_t CapOf(DWORD flags) {
    switch (flags & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return CAIRO_LINE_CAP_SQUARE;
    case PS_ENDCAP_FLAT: return CAIRO_LINE_CAP_BUTT;
    default: return CAIRO_LINE_CAP_ROUND;
    }
}

cairo_line_join_t JoinOf(DWORD flags) {
    switch (flags & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: return CAIRO_LINE_JOIN_BEVEL;
    case PS_JOIN_MITER: return CAIRO_LINE_JOIN_MITER;
    default: return CAIRO_LINE_JOIN_ROUND;
    }
}

void WideStroke(Target& target, const Pen& pen, const std::vector<std::vector<DPoint>>& lines, bool closed) {
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const auto& line : lines)
        for (const DPoint& p : line) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    if (minX > maxX) return;
    RECT clipBox = Bounds(target.clip);
    double margin = pen.width + 2;
    int left = int(std::floor(std::max(minX - margin, double(clipBox.left))));
    int top = int(std::floor(std::max(minY - margin, double(clipBox.top))));
    int right = int(std::ceil(std::min(maxX + margin, double(clipBox.right))));
    int bottom = int(std::ceil(std::min(maxY + margin, double(clipBox.bottom))));
    if (left >= right || top >= bottom) return;
    int w = right - left, h = bottom - top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CapOf(pen.flags));
    cairo_set_line_join(cr, JoinOf(pen.flags));
    // Our pixel centres are at integer coordinates, Cairo's at halves.
    for (const auto& line : lines) {
        if (line.empty()) continue;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, line[0].x + 0.5 - left, line[0].y + 0.5 - top);
        for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x + 0.5 - left, line[i].y + 0.5 - top);
        if (closed) cairo_close_path(cr);
    }
    cairo_stroke(cr);
    cairo_surface_flush(mask);
    const uint8_t* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < w && row[x]) ++x;
            FillSpan(target, top + y, left + start, left + x, pen.ink, pen.rop);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
}

POINT Rounded(const DPoint& p) { return POINT{RoundToLong(p.x), RoundToLong(p.y)}; }

}  // namespace

Pen PenOf(HDC__& dc, const Target& target) {
    Pen pen;
    auto* object = static_cast<PenObject*>(dc.state.pen);
    if (!object || object->Hollow()) return pen;
    pen.visible = true;
    pen.ink = SolidInk(dc, *target.surface, object->colour);
    pen.rop = Rop3OfRop2(dc.state.rop2);
    pen.style = object->style;
    pen.flags = object->flags;
    pen.width = object->width <= 1 ? 1 : std::max(1, int(std::lround(object->width * DeviceScaleX(dc.state))));
    // A style needs a one-pixel pen; wider ones draw solid.
    if (pen.width == 1) pen.dashes = DashesOf(*object);
    if (pen.Dashed()) {
        pen.fillsGaps = dc.state.text.backgroundMode == OPAQUE;
        pen.gapInk = SolidInk(dc, *target.surface, dc.state.text.backgroundColour);
    }
    return pen;
}

bool BrushOf(HDC__& dc, const Target& target, Ink& ink, uint8_t& rop) {
    if (!BrushInk(dc, *target.surface, dc.state.brush, ink)) return false;
    rop = Rop3OfRop2(dc.state.rop2);
    return true;
}

// The steps i in [0, steps) whose major coordinate start + direction * i
// falls in [low, high): a line is walked only where it can be seen, so a
// line of metafile coordinates in the millions costs what its visible part
// costs.
void VisibleSteps(long start, int direction, long low, long high, long steps, long& first, long& last) {
    if (direction > 0) {
        first = std::max(0L, low - start);
        last = std::min(steps, high - start);
    } else {
        first = std::max(0L, start - high + 1);
        last = std::min(steps, start - low + 1);
    }
}

namespace {

// Calls visit(i, x, y) for the pixels of a GDI line from `a` to `b` that can
// be seen, i counting steps from `a`; the number of steps comes back.
template <class Visit>
long WalkLine(const Target& target, POINT a, POINT b, Visit visit) {
    long dx = long(b.x) - a.x, dy = long(b.y) - a.y;
    long adx = std::labs(dx), ady = std::labs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    long steps = std::max(adx, ady);
    bool xMajor = adx >= ady;
    RECT box = Bounds(target.clip);
    long first = 0, last = 0;
    if (xMajor)
        VisibleSteps(a.x, sx, box.left, box.right, steps, first, last);
    else
        VisibleSteps(a.y, sy, box.top, box.bottom, steps, first, last);
    // The minor coordinate is the ideal one rounded, halves going forward.
    // Products of two 32-bit spans need more than 64 bits.
    for (long i = first; i < last; ++i) {
        long major = i;
        long minor = xMajor ? long((__int128(2) * i * ady + adx) / (__int128(2) * adx))
                            : long((__int128(2) * i * adx + ady) / (__int128(2) * ady));
        int x = xMajor ? int(a.x + sx * major) : int(a.x + sx * minor);
        int y = xMajor ? int(a.y + sy * minor) : int(a.y + sy * major);
        visit(i, x, y);
    }
    return steps;
}

}  // namespace

void ThinLine(Target& target, POINT a, POINT b, const Ink& ink, uint8_t rop) {
    RunWriter runs{target, ink, rop};
    WalkLine(target, a, b, [&](long, int x, int y) { runs.Add(x, y); });
    runs.Flush();
}

long StyledLine(Target& target, POINT a, POINT b, const Pen& pen, long position) {
    RunWriter dashes{target, pen.ink, pen.rop};
    RunWriter gaps{target, pen.gapInk, pen.rop};
    long steps = WalkLine(target, a, b, [&](long i, int x, int y) {
        if (DashOn(pen.dashes, position + i))
            dashes.Add(x, y);
        else if (pen.fillsGaps)
            gaps.Add(x, y);
    });
    dashes.Flush();
    gaps.Flush();
    return position + steps;
}

namespace {

// The pattern runs on from segment to segment of one figure.
void StyledStroke(Target& target, const Pen& pen, const std::vector<DPoint>& line, bool closed) {
    long position = 0;
    for (size_t i = 1; i < line.size(); ++i)
        position = StyledLine(target, Rounded(line[i - 1]), Rounded(line[i]), pen, position);
    if (closed && line.size() > 1) StyledLine(target, Rounded(line.back()), Rounded(line[0]), pen, position);
}

}  // namespace

void Stroke(Target& target, const Pen& pen, const std::vector<std::vector<DPoint>>& lines, bool closed) {
    if (!pen.visible) return;
    if (pen.width > 1) {
        WideStroke(target, pen, lines, closed);
        return;
    }
    for (const auto& line : lines) {
        if (pen.Dashed()) {
            StyledStroke(target, pen, line, closed);
            continue;
        }
        for (size_t i = 1; i < line.size(); ++i)
            ThinLine(target, Rounded(line[i - 1]), Rounded(line[i]), pen.ink, pen.rop);
        if (closed && line.size() > 1) ThinLine(target, Rounded(line.back()), Rounded(line[0]), pen.ink, pen.rop);
    }
}

std::vector<DPoint> DevicePoints(const DcState& s, const POINT* points, size_t count) {
    std::vector<DPoint> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        POINT p = ToDevicePoint(s, points[i]);
        out.push_back(DPoint{double(p.x), double(p.y)});
    }
    return out;
}

}  // namespace platform::gdi
