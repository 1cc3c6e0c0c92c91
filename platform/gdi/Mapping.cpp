// Mapping modes, origins, extents and world transforms.
#include "gdi/Mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi {
namespace {

// Points are row vectors multiplied from the left, so m21 feeds y into the new x and m12 feeds x
// into the new y. Outside GM_ADVANCED the stored transform is not used at all.
DPoint ApplyWorld(const DcState& s, double x, double y) {
    if (s.graphicsMode != GM_ADVANCED) return {x, y};
    const Affine& m = s.world;
    return {m.m11 * x + m.m21 * y + m.dx, m.m12 * x + m.m22 * y + m.dy};
}

// The order matters. With a doubling and b adding 10 to x, the result has m11 = 2 and dx = 10, so
// x = 3 gives 16. The other way round dx is 10 * 2 = 20, and x = 3 gives 26.
Affine Multiply(const Affine& a, const Affine& b) {  // a, then b
    return Affine{a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,
                  a.m21 * b.m11 + a.m22 * b.m21, a.m21 * b.m12 + a.m22 * b.m22,
                  a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

Affine FromXform(const XFORM& x) { return Affine{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

// The fixed modes: logical units per inch, with y growing upwards.
bool FixedUnits(int mode, int& perInch) {
    // LOMETRIC counts tenths of a millimetre, 254 to the inch, and twips are 1440 to the inch. For
    // the other modes perInch is left unset, so callers may read it only after a true result.
    switch (mode) {
    case MM_LOMETRIC: perInch = 254; return true;
    case MM_HIMETRIC: perInch = 2540; return true;
    case MM_LOENGLISH: perInch = 100; return true;
    case MM_HIENGLISH: perInch = 1000; return true;
    case MM_TWIPS: perInch = 1440; return true;
    default: return false;
    }
}

bool ExtentsFree(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// MM_ISOTROPIC keeps one scale on both axes by shrinking the viewport
// extent of the axis that would scale more, as GDI does.
void KeepIsotropic(DcState& s) {
    // Zero window extents are skipped because both scales below divide by them.
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
    // With a window of 100 x 100 and a viewport of 200 x 50, sx is 2 and sy is 0.5. The x axis
    // scales more, so its viewport extent becomes 0.5 * 100 = 50 and both scales end at 0.5. The
    // sign is put back afterwards, so a flipped axis stays flipped.
    double sx = std::fabs(double(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::fabs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy) {
        long v = RoundToLong(sy * std::abs(s.windowExt.cx));
        s.viewportExt.cx = s.viewportExt.cx < 0 ? -v : v;
    } else if (sy > sx) {
        long v = RoundToLong(sx * std::abs(s.windowExt.cy));
        s.viewportExt.cy = s.viewportExt.cy < 0 ? -v : v;
    }
}

// The shared entry check of the mapping calls: null means the handle is not a live DC, and each
// caller turns that into its own failure value.
DcState* StateOf(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    return context ? &context->state : nullptr;
}

// Fills an optional output; callers may pass null when they don't need the old value. It has to
// run before the state is changed.
template <class T>
void Give(T* out, const T& value) {
    if (out) *out = value;
}

}  // namespace

namespace {

// A world transform from a file can hold anything: a coordinate that is no
// number or lies beyond 2^30 is pinned, as rounded coordinates are.
double Pinned(double v) {
    constexpr double kLimit = 1073741823.0;
    // NaN is the one value that differs from itself, and it would pass through both comparisons
    // below unchanged.
    if (!(v == v)) return 0;
    return v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v);
}

}  // namespace

// The order is fixed: world transform, minus window origin, times scale, plus viewport origin. In
// MM_LOENGLISH with zero origins and no world transform, y = 50 becomes 50 * (-96 / 100) = -48, so
// positive logical y goes up the device. The result is unrounded, which lets callers work out
// scales and inverses from it.
DPoint ToDeviceExact(const DcState& s, double x, double y) {
    DPoint w = ApplyWorld(s, x, y);
    if (s.mapMode == MM_TEXT)
        return {Pinned(w.x - s.windowOrg.x + s.viewportOrg.x), Pinned(w.y - s.windowOrg.y + s.viewportOrg.y)};
    // A zero window extent counts as scale 1 rather than dividing by zero.
    double sx = s.windowExt.cx ? double(s.viewportExt.cx) / s.windowExt.cx : 1.0;
    double sy = s.windowExt.cy ? double(s.viewportExt.cy) / s.windowExt.cy : 1.0;
    return {Pinned((w.x - s.windowOrg.x) * sx + s.viewportOrg.x), Pinned((w.y - s.windowOrg.y) * sy + s.viewportOrg.y)};
}

POINT ToDevicePoint(const DcState& s, POINT p) {
    DPoint d = ToDeviceExact(s, p.x, p.y);
    return POINT{RoundToLong(d.x), RoundToLong(d.y)};
}

POINT ToDeviceCorner(const DcState& s, int x, int y, int w, int h) {
    DPoint d = ToDeviceExact(s, double(x) + w, double(y) + h);
    return POINT{RoundToLong(d.x), RoundToLong(d.y)};
}

// In compatible mode the world matrix plays no part in the map, so its terms need no check. A
// quarter turn answers false too, since it puts its factors in m12 and m21.
bool KeepsAxes(const DcState& s) {
    return s.graphicsMode != GM_ADVANCED || (s.world.m12 == 0 && s.world.m21 == 0);
}

// Subtracting two mapped points cancels the origins and translation, leaving the image of one
// logical unit. The hypotenuse keeps its length right under rotation: a scale of 2 turned by 45
// degrees still gives 2.
double DeviceScaleX(const DcState& s) {
    DPoint a = ToDeviceExact(s, 0, 0), b = ToDeviceExact(s, 1, 0);
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The corners are sorted after mapping because a negative scale swaps them: in MM_LOENGLISH with
// zero origins, top 0 and bottom 100 map to 0 and -96, and come back as top -96 and bottom 0.
RECT ToDeviceBox(const DcState& s, int left, int top, int right, int bottom) {
    POINT a = ToDevicePoint(s, POINT{left, top}), b = ToDevicePoint(s, POINT{right, bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// For an unknown DC the point comes back unchanged, so this can't be used to test a handle.
POINT ToDevice(HDC dc, POINT logical) {
    DcState* s = StateOf(dc);
    return s ? ToDevicePoint(*s, logical) : logical;
}

POINT ToLogical(HDC dc, POINT device) {
    DcState* s = StateOf(dc);
    if (!s) return device;
    // Invert the affine map through three probe points.
    DPoint o = ToDeviceExact(*s, 0, 0), ex = ToDeviceExact(*s, 1, 0), ey = ToDeviceExact(*s, 0, 1);
    // These are the four factors of the linear part: device x = a * lx + b * ly + o.x and device y
    // = c * lx + d * ly + o.y.
    double a = ex.x - o.x, b = ey.x - o.x, c = ex.y - o.y, d = ey.y - o.y;
    double det = a * d - b * c;
    // A map that squashes the plane to a line or a point has no inverse, so the device point is
    // returned as it came.
    if (det == 0) return device;
    double px = device.x - o.x, py = device.y - o.y;
    // Solves the two equations by Cramer's rule. For MM_LOENGLISH with zero origins a = 0.96, d =
    // -0.96 and det = -0.9216, so device (96, -48) gives -92.16 / det = 100 and -46.08 / det = 50.
    return POINT{RoundToLong((d * px - b * py) / det), RoundToLong((a * py - c * px) / det)};
}

double LogicalToDeviceScaleX(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? DeviceScaleX(*s) : 1.0;
}

// As in DeviceScaleX but with a step in y, since the axes may scale differently. The length is
// positive even where the y axis is flipped.
double LogicalToDeviceScaleY(HDC dc) {
    DcState* s = StateOf(dc);
    if (!s) return 1.0;
    DPoint a = ToDeviceExact(*s, 0, 0), b = ToDeviceExact(*s, 0, 1);
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace platform::gdi

using namespace platform::gdi;

int SetMapMode(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    // The range test works because the mode constants run without gaps from MM_TEXT to
    // MM_ANISOTROPIC. Zero is no valid mode, so it can stand for failure.
    if (!s || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int previous = s->mapMode;
    s->mapMode = mode;
    int perInch;
    // MM_ANISOTROPIC matches none of these branches and keeps the extents of the mode before it,
    // as does MM_ISOTROPIC when it follows MM_ANISOTROPIC. The origins are kept in every mode.
    if (mode == MM_TEXT) {
        s->windowExt = s->viewportExt = SIZE{1, 1};
    } else if (FixedUnits(mode, perInch)) {
        // One inch of logical units maps to 96 pixels, and the negative viewport height makes y
        // grow upwards. In MM_TWIPS that is 1440 / 96 = 15 units to a pixel.
        s->windowExt = SIZE{perInch, perInch};
        s->viewportExt = SIZE{96, -96};
    } else if (mode == MM_ISOTROPIC && !ExtentsFree(previous)) {
        // Isotropic starts from the metric scale, as on Win32.
        s->windowExt = SIZE{254, 254};
        s->viewportExt = SIZE{96, -96};
    }
    return previous;
}

int GetMapMode(HDC dc) {
    DcState* s = StateOf(dc);
    return s ? s->mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->windowOrg);
    s->windowOrg = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->viewportOrg);
    s->viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->windowOrg);
    s->windowOrg.x += x;
    s->windowOrg.y += y;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->viewportOrg);
    s->viewportOrg.x += x;
    s->viewportOrg.y += y;
    return TRUE;
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->windowExt);
    // The old extent has already been reported at this point, so a caller can query it even in a
    // fixed mode.
    if (!ExtentsFree(s->mapMode)) return TRUE;  // fixed modes ignore extents
    // A zero extent would have no usable scale, so it is refused and the old extents stay in
    // force.
    if (!x || !y) return FALSE;
    s->windowExt = SIZE{x, y};
    // In MM_ISOTROPIC this may shrink the viewport extent, never the window extent. Callers should
    // therefore set the window extent first, so that their viewport extent is fitted to the window
    // they mean to use.
    KeepIsotropic(*s);
    return TRUE;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
    DcState* s = StateOf(dc);
    if (!s) return FALSE;
    Give(previous, s->viewportExt);
    if (!ExtentsFree(s->mapMode)) return TRUE;
    if (!x || !y) return FALSE;
    s->viewportExt = SIZE{x, y};
    // The extent just stored may be shrunk on one axis, so GetViewportExtEx can return less than
    // was passed in.
    KeepIsotropic(*s);
    return TRUE;
}

BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous) {
    DcState* s = StateOf(dc);
    if (!s || !xDenom || !yDenom) return FALSE;
    SIZE e = s->windowExt;
    // The product is formed in 64 bits and before the division, so 100 * 1 / 3 gives 33 and not 0.
    // A result that truncates to zero, such as 2 * 1 / 3, is refused by SetWindowExtEx in the
    // modes with free extents.
    return SetWindowExtEx(dc, int(int64_t(e.cx) * xNum / xDenom), int(int64_t(e.cy) * yNum / yDenom), previous);
}

BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous) {
    DcState* s = StateOf(dc);
    if (!s || !xDenom || !yDenom) return FALSE;
    SIZE e = s->viewportExt;
    // The setter does the rest: it reports the old extent, ignores the call in fixed modes and
    // keeps MM_ISOTROPIC even.
    return SetViewportExtEx(dc, int(int64_t(e.cx) * xNum / xDenom), int(int64_t(e.cy) * yNum / yDenom), previous);
}

BOOL GetWindowOrgEx(HDC dc, POINT* point) {
    DcState* s = StateOf(dc);
    if (!s || !point) return FALSE;
    *point = s->windowOrg;
    return TRUE;
}

BOOL GetWindowExtEx(HDC dc, SIZE* size) {
    DcState* s = StateOf(dc);
    if (!s || !size) return FALSE;
    *size = s->windowExt;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT* point) {
    DcState* s = StateOf(dc);
    if (!s || !point) return FALSE;
    *point = s->viewportOrg;
    return TRUE;
}

BOOL GetViewportExtEx(HDC dc, SIZE* size) {
    DcState* s = StateOf(dc);
    if (!s || !size) return FALSE;
    *size = s->viewportExt;
    return TRUE;
}

int SetGraphicsMode(HDC dc, int mode) {
    DcState* s = StateOf(dc);
    // Zero signals failure; it is neither of the two accepted modes.
    if (!s || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    // Leaving the advanced mode needs the identity transform, as on Win32.
    if (mode == GM_COMPATIBLE && !s->world.IsIdentity()) return 0;
    int previous = s->graphicsMode;
    s->graphicsMode = mode;
    return previous;
}

BOOL SetWorldTransform(HDC dc, const XFORM* xform) {
    DcState* s = StateOf(dc);
    // The transform can be set only in GM_ADVANCED, so SetGraphicsMode has to be called first.
    if (!s || !xform || s->graphicsMode != GM_ADVANCED) return FALSE;
    s->world = FromXform(*xform);
    return TRUE;
}

BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode) {
    DcState* s = StateOf(dc);
    if (!s || s->graphicsMode != GM_ADVANCED) return FALSE;
    switch (mode) {
    // The matrix argument is not read for the identity, so it may be null here; the two
    // multiplying modes need it.
    case MWT_IDENTITY: s->world = Affine{}; return TRUE;
    // Left means the new transform acts on points before the current one, as when nesting a local
    // coordinate system.
    case MWT_LEFTMULTIPLY: if (!xform) return FALSE; s->world = Multiply(FromXform(*xform), s->world); return TRUE;
    // Right means the new transform acts after the current one, on coordinates that it has already
    // mapped.
    case MWT_RIGHTMULTIPLY: if (!xform) return FALSE; s->world = Multiply(s->world, FromXform(*xform)); return TRUE;
    default: return FALSE;
    }
}

BOOL GetWorldTransform(HDC dc, XFORM* xform) {
    DcState* s = StateOf(dc);
    // Unlike the setters this answers in either graphics mode.
    if (!s || !xform) return FALSE;
    const Affine& m = s->world;
    *xform = XFORM{float(m.m11), float(m.m12), float(m.m21), float(m.m22), float(m.dx), float(m.dy)};
    return TRUE;
}

BOOL LPtoDP(HDC dc, POINT* points, int count) {
    DcState* s = StateOf(dc);
    // A count of zero or less succeeds without touching the array, so null is accepted with it.
    if (!s || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToDevicePoint(*s, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    // The DC is checked here because ToLogical hands a point back unchanged for an unknown DC and
    // would not report the failure.
    if (!StateOf(dc) || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(dc, points[i]);
    return TRUE;
}
