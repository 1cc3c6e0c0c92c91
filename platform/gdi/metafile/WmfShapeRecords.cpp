// WMF records that draw lines and shapes.
#include <vector>

#include "gdi/metafile/WmfRecord.h"

namespace platform::gdi::metafile {
namespace {

// `count` (x, y) pairs from word `first`; false when they leave the record.
bool ReadPoints(const WmfRecord& r, size_t first, size_t count, std::vector<POINT>& points) {
    // The 64-bit product cannot wrap where size_t is 32 bits, and checking before the resize keeps
    // a large count from allocating more than the record could fill. With `first` 1 and `count` 3
    // the record needs 7 words, and the last pair sits in words 5 and 6.
    if (!r.HasWords(first + uint64_t(count) * 2)) return false;
    points.resize(count);
    for (size_t i = 0; i < count; ++i) points[i] = {r.Int(first + 2 * i), r.Int(first + 2 * i + 1)};
    return true;
}

BOOL PlayPoly(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    std::vector<POINT> points;
    if (!ReadPoints(r, 1, r.Word(0), points)) return FALSE;
    if (r.function == META_POLYGON) return Polygon(r.dc, points.data(), int(points.size()));
    return Polyline(r.dc, points.data(), int(points.size()));
}

// (polygons, counts..., points...).
BOOL PlayPolyPolygon(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    const size_t polygons = r.Word(0);
    if (!r.HasWords(1 + uint64_t(polygons))) return FALSE;
    std::vector<INT> counts(polygons);
    size_t total = 0;
    // The counts are unsigned words, summed to find how many points follow. With 2 polygons of 3
    // and 4 points, `total` is 7, the points start at word 3 and the record must hold 17 words.
    for (size_t i = 0; i < polygons; ++i) total += counts[i] = r.Word(1 + i);
    std::vector<POINT> points;
    if (!ReadPoints(r, 1 + polygons, total, points)) return FALSE;
    return PolyPolygon(r.dc, points.data(), counts.data(), int(polygons));
}

// (bottom, right, top, left) and the shapes built on a box.
BOOL PlayBox(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    const int bottom = r.Int(0), right = r.Int(1), top = r.Int(2), left = r.Int(3);
    if (r.function == META_RECTANGLE) return Rectangle(r.dc, left, top, right, bottom);
    return Ellipse(r.dc, left, top, right, bottom);
}

// (height, width, bottom, right, top, left).
BOOL PlayRoundRect(const WmfRecord& r) {
    if (!r.HasWords(6)) return FALSE;
    // Reading from word 5 down to 0 yields left, top, right, bottom, then the width and height of
    // the corner ellipse.
    return RoundRect(r.dc, r.Int(5), r.Int(4), r.Int(3), r.Int(2), r.Int(1), r.Int(0));
}

// (yEnd, xEnd, yStart, xStart, bottom, right, top, left).
BOOL PlayArcFamily(const WmfRecord& r) {
    if (!r.HasWords(8)) return FALSE;
    const int yEnd = r.Int(0), xEnd = r.Int(1), yStart = r.Int(2), xStart = r.Int(3);
    const int bottom = r.Int(4), right = r.Int(5), top = r.Int(6), left = r.Int(7);
    switch (r.function) {
        case META_ARC: return Arc(r.dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
        case META_PIE: return Pie(r.dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
        // Chord takes whatever is not an arc or a pie, so another function routed here needs a
        // case of its own.
        default: return Chord(r.dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    }
}

// (y, x) for the line records.
BOOL PlayLine(const WmfRecord& r) {
    if (!r.HasWords(2)) return FALSE;
    if (r.function == META_MOVETO) return MoveToEx(r.dc, r.Int(1), r.Int(0), nullptr);
    return LineTo(r.dc, r.Int(1), r.Int(0));
}

// (colour, y, x).
BOOL PlaySetPixel(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    // The colour fills words 0 and 1, which puts y in word 2 and x in word 3. SetPixel returns the
    // colour it set and black is 0, so success is tested against CLR_INVALID.
    return SetPixel(r.dc, r.Int(3), r.Int(2), r.Dword(0) & 0x03FFFFFF) != CLR_INVALID;
}

}  // namespace

// An empty optional lets PlayMetaFileRecord try the next family, while FALSE counts as an answer
// and ends the search.
std::optional<BOOL> PlayWmfShapeRecord(const WmfRecord& r) {
    switch (r.function) {
        case META_MOVETO:
        case META_LINETO: return PlayLine(r);
        case META_POLYGON:
        case META_POLYLINE: return PlayPoly(r);
        case META_POLYPOLYGON: return PlayPolyPolygon(r);
        case META_RECTANGLE:
        case META_ELLIPSE: return PlayBox(r);
        case META_ROUNDRECT: return PlayRoundRect(r);
        case META_ARC:
        case META_PIE:
        case META_CHORD: return PlayArcFamily(r);
        case META_SETPIXEL: return PlaySetPixel(r);
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
