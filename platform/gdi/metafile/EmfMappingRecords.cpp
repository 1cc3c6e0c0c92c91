// EMF records of the coordinate mapping: map mode, window and viewport,
// world transform, saved states. Inside an enumeration they change the
// playback's copy of the metafile's mapping; played on their own they go
// straight to the DC.
#include <cmath>

#include "gdi/metafile/EmfRecord.h"

namespace platform::gdi::metafile {
namespace {

bool ScalesExtents(int mapMode) { return mapMode == MM_ISOTROPIC || mapMode == MM_ANISOTROPIC; }

bool ReadXform(const EmfRecord& r, size_t offset, Affine& out) {
    const XFORM x{r.view.F32(offset), r.view.F32(offset + 4), r.view.F32(offset + 8),
                  r.view.F32(offset + 12), r.view.F32(offset + 16), r.view.F32(offset + 20)};
    // Checked before out is written, so a bad record leaves the current transform alone. One NaN
    // would otherwise spread through later products.
    for (float v : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
        if (!std::isfinite(v)) return false;
    out = Affine::From(x);
    return true;
}

// The mode in force when the record plays decides, so a map mode record has to come before its
// extents. FALSE keeps the old extent and stops PlayOnPlayback from updating the DC.
BOOL SetExtent(const EmfRecord& r, SIZE& extent, LONG cx, LONG cy) {
    // As on Win32: extents only count in the scalable modes, and never 0.
    if (!ScalesExtents(r.playback->Mapping().mapMode) || cx == 0 || cy == 0) return FALSE;
    extent = {cx, cy};
    return TRUE;
}

BOOL ScaleExtent(const EmfRecord& r, SIZE& extent) {
    // Held in 64 bits so that the products of two 32-bit factors below cannot overflow.
    const int64_t xNum = r.Long(8), xDenom = r.Long(12), yNum = r.Long(16), yDenom = r.Long(20);
    if (!ScalesExtents(r.playback->Mapping().mapMode) || xDenom == 0 || yDenom == 0) return FALSE;
    // Multiplying first keeps precision: 100 * 2 / 3 is 66, while 2 / 3 alone would be 0.
    const int64_t cx = extent.cx * xNum / xDenom, cy = extent.cy * yNum / yDenom;
    // An extent of 1 scaled by 1/2 truncates to 0 and is refused, as is a result too large for
    // LONG. Both axes are tested before the assignment, so one bad axis leaves both unchanged.
    if (cx == 0 || cy == 0 || cx != LONG(cx) || cy != LONG(cy)) return FALSE;
    extent = {LONG(cx), LONG(cy)};
    return TRUE;
}

BOOL ModifyWorld(const EmfRecord& r, Affine& world) {
    Affine x;
    // Read whatever the mode, so even MWT_IDENTITY needs six finite floats.
    if (!ReadXform(r, 8, x)) return FALSE;
    switch (r.Dword(32)) {
        case MWT_IDENTITY: world = Affine{}; return TRUE;
        // Left multiply applies the record's matrix before the current world transform, right
        // multiply after it. Order matters: scaling by 2 and then moving by 10 takes 5 to 20, the
        // reverse takes it to 30.
        case MWT_LEFTMULTIPLY: world = x.Then(world); return TRUE;
        case MWT_RIGHTMULTIPLY: world = world.Then(x); return TRUE;
        case MWT_SET: world = x; return TRUE;
        default: return FALSE;
    }
}

// With a playback: change its mapping and give the DC the new product.
std::optional<BOOL> PlayOnPlayback(const EmfRecord& r) {
    EmfMapping& m = r.playback->Mapping();
    BOOL done;
    switch (r.type) {
        case EMR_SETMAPMODE: m.mapMode = int(r.Dword(8)); done = TRUE; break;
        case EMR_SETWINDOWEXTEX: done = SetExtent(r, m.windowExt, r.Long(8), r.Long(12)); break;
        case EMR_SETVIEWPORTEXTEX: done = SetExtent(r, m.viewportExt, r.Long(8), r.Long(12)); break;
        case EMR_SETWINDOWORGEX: m.windowOrg = r.Point(8); done = TRUE; break;
        case EMR_SETVIEWPORTORGEX: m.viewportOrg = r.Point(8); done = TRUE; break;
        case EMR_SCALEWINDOWEXTEX: done = ScaleExtent(r, m.windowExt); break;
        case EMR_SCALEVIEWPORTEXTEX: done = ScaleExtent(r, m.viewportExt); break;
        case EMR_SETWORLDTRANSFORM: done = ReadXform(r, 8, m.world); break;
        case EMR_MODIFYWORLDTRANSFORM: done = ModifyWorld(r, m.world); break;
        case EMR_SAVEDC: r.playback->Save(); return TRUE;
        // Returns past the ApplyMapping call below, so bringing the DC in line after a restore is
        // up to Restore.
        case EMR_RESTOREDC: return r.playback->Restore(r.Long(8));
        default: return std::nullopt;
    }
    if (done) r.playback->ApplyMapping();
    return done;
}

std::optional<BOOL> PlayOnDc(const EmfRecord& r) {
    Affine x;
    switch (r.type) {
        case EMR_SETMAPMODE: return SetMapMode(r.dc, int(r.Dword(8))) != 0;
        case EMR_SETWINDOWEXTEX: return SetWindowExtEx(r.dc, r.Long(8), r.Long(12), nullptr);
        case EMR_SETVIEWPORTEXTEX: return SetViewportExtEx(r.dc, r.Long(8), r.Long(12), nullptr);
        case EMR_SETWINDOWORGEX: return SetWindowOrgEx(r.dc, r.Long(8), r.Long(12), nullptr);
        case EMR_SETVIEWPORTORGEX: return SetViewportOrgEx(r.dc, r.Long(8), r.Long(12), nullptr);
        case EMR_SCALEWINDOWEXTEX:
            return ScaleWindowExtEx(r.dc, r.Long(8), r.Long(12), r.Long(16), r.Long(20), nullptr);
        case EMR_SCALEVIEWPORTEXTEX:
            return ScaleViewportExtEx(r.dc, r.Long(8), r.Long(12), r.Long(16), r.Long(20), nullptr);
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            if (!ReadXform(r, 8, x)) return FALSE;
            // World transforms are refused in the compatible graphics mode. The DC stays in
            // advanced mode afterwards.
            SetGraphicsMode(r.dc, GM_ADVANCED);
            const XFORM xform = x.ToXform();
            // The DC call knows no MWT_SET: that mode is a set.
            if (r.type == EMR_SETWORLDTRANSFORM || r.Dword(32) == MWT_SET) return SetWorldTransform(r.dc, &xform);
            return ModifyWorldTransform(r.dc, &xform, r.Dword(32));
        }
        case EMR_SAVEDC: return SaveDC(r.dc) != 0;
        // The level is signed: -1 means the latest saved state, a positive number a specific one.
        case EMR_RESTOREDC: return RestoreDC(r.dc, r.Long(8));
        default: return std::nullopt;
    }
}

// Bytes each mapping record needs.
uint64_t MinimumBytes(DWORD type) {
    // Type and size take 8 bytes, then each parameter 4: a scale record has four, 8 + 16 = 24, and
    // a world transform six floats, 8 + 24 = 32. 0 marks a type that is not handled here.
    switch (type) {
        case EMR_SAVEDC: return 8;
        case EMR_SETMAPMODE:
        case EMR_RESTOREDC: return 12;
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX: return 16;
        case EMR_SCALEWINDOWEXTEX:
        case EMR_SCALEVIEWPORTEXTEX: return 24;
        case EMR_SETWORLDTRANSFORM: return 32;
        case EMR_MODIFYWORLDTRANSFORM: return 36;
        default: return 0;
    }
}

}  // namespace

// nullopt says the record is not a mapping record, FALSE that it is one but was too short or
// failed. The length check comes first because both branches read fixed offsets. A new record type
// needs an entry in MinimumBytes as well as in both switches; without it the function returns
// before reaching them.
std::optional<BOOL> PlayEmfMappingRecord(const EmfRecord& r) {
    const uint64_t minimum = MinimumBytes(r.type);
    if (minimum == 0) return std::nullopt;
    if (!r.Has(minimum)) return FALSE;
    return r.playback ? PlayOnPlayback(r) : PlayOnDc(r);
}

}  // namespace platform::gdi::metafile
