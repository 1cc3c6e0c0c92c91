// EMF records that set DC attributes and clipping.
#include <algorithm>
#include <cstring>

#include "gdi/metafile/EmfRecord.h"

namespace platform::gdi::metafile {
namespace {

std::optional<BOOL> PlayModeRecord(const EmfRecord& r) {
    if (!r.Has(12)) return FALSE;
    const DWORD value = r.Dword(8);
    switch (r.type) {
        case EMR_SETBKMODE: return SetBkMode(r.dc, int(value)) != 0;
        case EMR_SETPOLYFILLMODE: return SetPolyFillMode(r.dc, int(value)) != 0;
        case EMR_SETROP2: return SetROP2(r.dc, int(value)) != 0;
        case EMR_SETSTRETCHBLTMODE: return SetStretchBltMode(r.dc, int(value)) != 0;
        case EMR_SETTEXTALIGN: return SetTextAlign(r.dc, value) != GDI_ERROR;
        case EMR_SETTEXTCOLOR: return SetTextColor(r.dc, value & 0x03FFFFFF) != CLR_INVALID;
        case EMR_SETBKCOLOR: return SetBkColor(r.dc, value & 0x03FFFFFF) != CLR_INVALID;
        case EMR_SETARCDIRECTION: return SetArcDirection(r.dc, int(value)) != 0;
        default: return std::nullopt;
    }
}

// The limit is an integer in the format, but some writers store a float;
// an integer that large is taken as the float's bits.
BOOL PlayMiterLimit(const EmfRecord& r) {
    if (!r.Has(12)) return FALSE;
    const DWORD value = r.Dword(8);
    float limit = float(value);
    if (value > 0xFFFF) std::memcpy(&limit, &value, sizeof limit);
    return SetMiterLimit(r.dc, limit, nullptr);
}

// A mapped coordinate, truncated; a file's frame can scale it past any int,
// so it is pinned at 2^30 as device coordinates are (no number gives 0).
int TruncatedCoordinate(double v) {
    constexpr double kLimit = 1073741823.0;
    if (!(v == v)) return 0;
    return int(std::clamp(v, -kLimit, kLimit));
}

// The brush origin is in device units of the reference device.
BOOL PlayBrushOrigin(const EmfRecord& r) {
    if (!r.Has(16)) return FALSE;
    const POINT p = r.Point(8);
    if (!r.playback) return SetBrushOrgEx(r.dc, p.x, p.y, nullptr);
    const Affine& toDevice = r.playback->DeviceFromReference();
    return SetBrushOrgEx(r.dc, TruncatedCoordinate(toDevice.X(p.x, p.y)), TruncatedCoordinate(toDevice.Y(p.x, p.y)),
                         nullptr);
}

BOOL PlayClipRect(const EmfRecord& r) {
    if (!r.Has(24)) return FALSE;
    const RECT c = r.Rect(8);
    if (r.type == EMR_INTERSECTCLIPRECT) return IntersectClipRect(r.dc, c.left, c.top, c.right, c.bottom) != ERROR;
    return ExcludeClipRect(r.dc, c.left, c.top, c.right, c.bottom) != ERROR;
}

// (bytes of region data, mode, RGNDATA in reference-device units). RGN_COPY
// without data removes the clip.
BOOL PlaySelectClipRegion(const EmfRecord& r) {
    if (!r.Has(16)) return FALSE;
    const uint64_t bytes = r.Dword(8);
    const int mode = int(r.Dword(12));
    if (bytes == 0) return mode == RGN_COPY && ExtSelectClipRgn(r.dc, nullptr, RGN_COPY) != ERROR;
    const Affine toDevice = r.playback ? r.playback->DeviceFromReference() : Affine{};
    HRGN region = ReadEmfRegion(r, 16, bytes, toDevice);
    if (!region) return FALSE;
    const int result = ExtSelectClipRgn(r.dc, region, mode);
    DeleteObject(region);
    return result != ERROR;
}

}  // namespace

std::optional<BOOL> PlayEmfStateRecord(const EmfRecord& r) {
    switch (r.type) {
        case EMR_SETBKMODE:
        case EMR_SETPOLYFILLMODE:
        case EMR_SETROP2:
        case EMR_SETSTRETCHBLTMODE:
        case EMR_SETTEXTALIGN:
        case EMR_SETTEXTCOLOR:
        case EMR_SETBKCOLOR:
        case EMR_SETARCDIRECTION: return PlayModeRecord(r);
        case EMR_SETMITERLIMIT: return PlayMiterLimit(r);
        case EMR_SETBRUSHORGEX: return PlayBrushOrigin(r);
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXCLUDECLIPRECT: return PlayClipRect(r);
        case EMR_EXTSELECTCLIPRGN: return PlaySelectClipRegion(r);
        case EMR_SELECTCLIPPATH: return r.Has(12) ? SelectClipPath(r.dc, int(r.Dword(8))) : FALSE;
        case EMR_SETMAPPERFLAGS:
        case EMR_SETMETARGN:
        case EMR_OFFSETCLIPRGN: return TRUE;
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
