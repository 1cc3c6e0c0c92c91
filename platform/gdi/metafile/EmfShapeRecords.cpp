// EMF records that draw lines, curves, shapes and paths.
#include <vector>

#include "gdi/metafile/EmfRecord.h"

namespace platform::gdi::metafile {
namespace {

// Relies on the 16-bit poly record types being numbered consecutively, the poly-polygon and
// poly-polyline ones included.
bool IsShort(DWORD type) { return type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16; }

// `count` points at `offset`: POINTL, or POINTS in the 16-bit records.
bool ReadPoints(const EmfRecord& r, size_t offset, uint64_t count, std::vector<POINT>& points) {
    // The size check comes before the resize, so a count larger than the record can hold never
    // leads to an allocation. Three points need 12 bytes in a 16-bit record and 24 otherwise.
    const uint64_t size = IsShort(r.type) ? 4 : 8;
    if (!r.view.Has(offset, count * size)) return false;
    points.resize(size_t(count));
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t at = size_t(offset + i * size);
        points[i] = size == 4 ? POINT{r.view.I16(at), r.view.I16(at + 2)} : r.Point(at);
    }
    return true;
}

// (bounds, count, points).
BOOL PlayPoly(const EmfRecord& r) {
    // 8 bytes of record header, 16 of bounds and 4 of count; the bounds are not used.
    if (!r.Has(28)) return FALSE;
    std::vector<POINT> p;
    if (!ReadPoints(r, 28, r.Dword(24), p)) return FALSE;
    // Fits an int: a point takes at least 4 bytes and a record's size is a 32-bit number, so there
    // are fewer than 2^30 points.
    const int n = int(p.size());
    switch (r.type) {
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16: return PolyBezier(r.dc, p.data(), DWORD(n));
        case EMR_POLYGON:
        case EMR_POLYGON16: return Polygon(r.dc, p.data(), n);
        case EMR_POLYLINE:
        case EMR_POLYLINE16: return Polyline(r.dc, p.data(), n);
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16: return PolyBezierTo(r.dc, p.data(), DWORD(n));
        // Reached by both widths of EMR_POLYLINETO, the remaining types that PlayEmfShapeRecord
        // sends here.
        default: return PolylineTo(r.dc, p.data(), DWORD(n));
    }
}

// (bounds, polygons, total points, counts, points).
BOOL PlayPolyPoly(const EmfRecord& r) {
    if (!r.Has(32)) return FALSE;
    const uint64_t polygons = r.Dword(24);
    // Checked before `counts` is allocated, for the same reason as in ReadPoints.
    if (!r.view.Has(32, polygons * 4)) return FALSE;
    std::vector<INT> counts(static_cast<size_t>(polygons));
    uint64_t total = 0;
    // The mask keeps each count non-negative as an INT, and the 64-bit sum cannot wrap.
    for (size_t i = 0; i < counts.size(); ++i) total += counts[i] = INT(r.Dword(32 + 4 * i) & 0x7FFFFFFF);
    std::vector<POINT> p;
    // GDI reads as many points as the counts add up to, so the sum must match the record's total
    // and the points must be present. Counts of 3 and 4 need a total of 7, with the points
    // starting at 32 + 2 * 4 = 40.
    if (total != r.Dword(28) || !ReadPoints(r, size_t(32 + polygons * 4), total, p)) return FALSE;
    if (r.type == EMR_POLYPOLYGON || r.type == EMR_POLYPOLYGON16)
        return PolyPolygon(r.dc, p.data(), counts.data(), int(polygons));
    // PolyPolyline takes its counts as DWORD, while PolyPolygon takes INT.
    std::vector<DWORD> lineCounts(counts.begin(), counts.end());
    return PolyPolyline(r.dc, p.data(), lineCounts.data(), DWORD(polygons));
}

BOOL PlayBox(const EmfRecord& r) {
    if (!r.Has(24)) return FALSE;
    const RECT b = r.Rect(8);
    if (r.type == EMR_RECTANGLE) return Rectangle(r.dc, b.left, b.top, b.right, b.bottom);
    return Ellipse(r.dc, b.left, b.top, b.right, b.bottom);
}

BOOL PlayRoundRect(const EmfRecord& r) {
    if (!r.Has(32)) return FALSE;
    const RECT b = r.Rect(8);
    // The last two values are the width and height of the corner ellipse.
    return RoundRect(r.dc, b.left, b.top, b.right, b.bottom, r.Long(24), r.Long(28));
}

// (box, start, end).
BOOL PlayArcFamily(const EmfRecord& r) {
    if (!r.Has(40)) return FALSE;
    const RECT b = r.Rect(8);
    const POINT s = r.Point(24), e = r.Point(32);
    // The direction is not in these records; GDI takes it from the DC, where an
    // EMR_SETARCDIRECTION record sets it. ArcTo also draws a line from the current position and
    // moves that position.
    switch (r.type) {
        case EMR_ARC: return Arc(r.dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        case EMR_ARCTO: return ArcTo(r.dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        case EMR_PIE: return Pie(r.dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
        default: return Chord(r.dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
    }
}

BOOL PlayLine(const EmfRecord& r) {
    if (!r.Has(16)) return FALSE;
    const POINT p = r.Point(8);
    // The current position lives in the DC, so LineTo and the other "To" calls depend on the
    // records played before them.
    if (r.type == EMR_MOVETOEX) return MoveToEx(r.dc, p.x, p.y, nullptr);
    return LineTo(r.dc, p.x, p.y);
}

// No size check is needed, because nothing past the type is read. The path itself is held by the
// DC: between BeginPath and EndPath the drawing calls above add to it instead of painting.
std::optional<BOOL> PlayPath(const EmfRecord& r) {
    switch (r.type) {
        case EMR_BEGINPATH: return BeginPath(r.dc);
        case EMR_ENDPATH: return EndPath(r.dc);
        case EMR_CLOSEFIGURE: return CloseFigure(r.dc);
        case EMR_ABORTPATH: return AbortPath(r.dc);
        case EMR_FILLPATH: return FillPath(r.dc);
        case EMR_STROKEPATH: return StrokePath(r.dc);
        case EMR_STROKEANDFILLPATH: return StrokeAndFillPath(r.dc);
        default: return std::nullopt;
    }
}

}  // namespace

// A FALSE result means the record belongs to this family but failed, which ends the search in
// PlayEnhMetaFileRecord; nullopt, which can only come from PlayPath, lets it try the next family.
std::optional<BOOL> PlayEmfShapeRecord(const EmfRecord& r) {
    switch (r.type) {
        case EMR_MOVETOEX:
        case EMR_LINETO: return PlayLine(r);
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16: return PlayPoly(r);
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16: return PlayPolyPoly(r);
        case EMR_RECTANGLE:
        case EMR_ELLIPSE: return PlayBox(r);
        case EMR_ROUNDRECT: return PlayRoundRect(r);
        case EMR_ARC:
        case EMR_ARCTO:
        case EMR_CHORD:
        case EMR_PIE: return PlayArcFamily(r);
        default: return PlayPath(r);
    }
}

}  // namespace platform::gdi::metafile
