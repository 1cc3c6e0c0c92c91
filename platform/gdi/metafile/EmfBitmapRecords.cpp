// EMF records that draw bitmaps, patterns and filled regions.
#include <algorithm>
#include <cstdint>

#include "gdi/metafile/EmfRecord.h"
#include "gdi/metafile/RecordDib.h"

namespace platform::gdi::metafile {
namespace {

// (bitmap offset, bitmap size, bits offset, bits size) at `offset`.
RecordDib DibAt(const EmfRecord& r, size_t offset, UINT usage) {
    return RecordDib(r.view, r.Dword(offset), r.Dword(offset + 4), r.Dword(offset + 8), r.Dword(offset + 12),
                     usage);
}

// BITBLT and STRETCHBLT give the source as a DC position, from the top of
// the bitmap; StretchDIBits counts a bottom-up DIB's rows from the bottom.
// Summed in 64 bits and pinned: both come from the file.
int DibSourceY(const RecordDib& dib, int ySrc, int height) {
    if (dib.Height() <= 0) return ySrc;
    constexpr int64_t kLimit = (int64_t(1) << 30) - 1;
    return int(std::clamp(int64_t(dib.Height()) - ySrc - height, -kLimit, kLimit));
}

// (bounds, x, y, cx, cy, rop, xSrc, ySrc, source transform, background
// colour, usage, bitmap; STRETCHBLT adds the source size). Without a
// bitmap the rop only involves the brush.
BOOL PlayBlt(const EmfRecord& r) {
    const bool stretch = r.type == EMR_STRETCHBLT;
    if (!r.Has(stretch ? 108 : 100)) return FALSE;
    const int x = r.Long(24), y = r.Long(28), cx = r.Long(32), cy = r.Long(36);
    const DWORD rop = r.Dword(40);
    if (r.Dword(88) == 0) return PatBlt(r.dc, x, y, cx, cy, rop);
    const UINT usage = r.Dword(80);
    RecordDib dib = DibAt(r, 84, usage);
    if (!dib.IsValid()) return FALSE;
    const int srcWidth = stretch ? r.Long(100) : cx, srcHeight = stretch ? r.Long(104) : cy;
    const int xSrc = r.Long(44), ySrc = DibSourceY(dib, r.Long(48), srcHeight);
    return StretchDIBits(r.dc, x, y, cx, cy, xSrc, ySrc, srcWidth, srcHeight, dib.Bits(), dib.Info(), usage,
                         rop) != 0;
}

// (bounds, x, y, xSrc, ySrc, cxSrc, cySrc, bitmap, usage, rop, cx, cy).
BOOL PlayStretchDibits(const EmfRecord& r) {
    if (!r.Has(80)) return FALSE;
    const UINT usage = r.Dword(64);
    RecordDib dib = DibAt(r, 48, usage);
    if (!dib.IsValid()) return FALSE;
    return StretchDIBits(r.dc, r.Long(24), r.Long(28), r.Long(72), r.Long(76), r.Long(32), r.Long(36), r.Long(40),
                         r.Long(44), dib.Bits(), dib.Info(), usage, r.Dword(68)) != 0;
}

// (bounds, x, y, xSrc, ySrc, cxSrc, cySrc, bitmap, usage, start scan, scans).
BOOL PlaySetDibitsToDevice(const EmfRecord& r) {
    if (!r.Has(76)) return FALSE;
    const UINT usage = r.Dword(64);
    RecordDib dib = DibAt(r, 48, usage);
    if (!dib.IsValid()) return FALSE;
    return SetDIBitsToDevice(r.dc, r.Long(24), r.Long(28), r.Dword(40), r.Dword(44), r.Long(32), r.Long(36),
                             r.Dword(68), r.Dword(72), dib.Bits(), dib.Info(), usage) != 0;
}

// (bounds, bytes of region data, brush index, RGNDATA in logical units).
BOOL PlayFillRegion(const EmfRecord& r) {
    if (!r.Has(32)) return FALSE;
    HGDIOBJ brush = EmfObject(r, r.Dword(28));
    if (!brush) return FALSE;
    HRGN region = ReadEmfRegion(r, 32, r.Dword(24), Affine{});
    if (!region) return FALSE;
    const BOOL filled = FillRgn(r.dc, region, brush);
    DeleteObject(region);
    return filled;
}

}  // namespace

std::optional<BOOL> PlayEmfBitmapRecord(const EmfRecord& r) {
    switch (r.type) {
        case EMR_BITBLT:
        case EMR_STRETCHBLT: return PlayBlt(r);
        case EMR_STRETCHDIBITS: return PlayStretchDibits(r);
        case EMR_SETDIBITSTODEVICE: return PlaySetDibitsToDevice(r);
        case EMR_FILLRGN: return PlayFillRegion(r);
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
