// WMF records that draw device-independent bitmaps and patterns.
#include "gdi/metafile/RecordDib.h"
#include "gdi/metafile/WmfRecord.h"

namespace platform::gdi::metafile {
namespace {

// The blit records come in two forms; the one without a bitmap has exactly
// the parameter count that the high byte of the function gives.
bool HasNoBitmap(const WmfRecord& r) { return r.Words() == size_t(r.function >> 8); }

// (rop, height, width, y, x).
BOOL PlayPatBlt(const WmfRecord& r) {
    if (!r.HasWords(6)) return FALSE;
    return PatBlt(r.dc, r.Int(5), r.Int(4), r.Int(3), r.Int(2), r.Dword(0));
}

struct Blit {
    int xDest, yDest, destWidth, destHeight;
    int xSrc, ySrc, srcWidth, srcHeight;
    DWORD rop;
    UINT usage;
};

BOOL DrawDib(const WmfRecord& r, const Blit& blit, size_t dibWord) {
    RecordDib dib = RecordDib::Packed(r.view, r.Offset(dibWord), blit.usage);
    if (!dib.IsValid()) return FALSE;
    return StretchDIBits(r.dc, blit.xDest, blit.yDest, blit.destWidth, blit.destHeight, blit.xSrc, blit.ySrc,
                         blit.srcWidth, blit.srcHeight, dib.Bits(), dib.Info(), blit.usage, blit.rop) != 0;
}

// (rop, ySrc, xSrc, height, width, yDest, xDest, DIB); the bitmap-less form
// has a reserved word before the height.
BOOL PlayDibBitBlt(const WmfRecord& r) {
    if (HasNoBitmap(r)) return PatBlt(r.dc, r.Int(8), r.Int(7), r.Int(6), r.Int(5), r.Dword(0));
    if (!r.HasWords(8)) return FALSE;
    const Blit blit{r.Int(7), r.Int(6), r.Int(5), r.Int(4), r.Int(3), r.Int(2), r.Int(5), r.Int(4),
                    r.Dword(0), DIB_RGB_COLORS};
    return DrawDib(r, blit, 8);
}

// (rop, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth, yDest,
// xDest, DIB); again with a reserved word when there is no bitmap.
BOOL PlayDibStretchBlt(const WmfRecord& r) {
    if (HasNoBitmap(r)) return PatBlt(r.dc, r.Int(10), r.Int(9), r.Int(8), r.Int(7), r.Dword(0));
    if (!r.HasWords(10)) return FALSE;
    const Blit blit{r.Int(9), r.Int(8), r.Int(7), r.Int(6), r.Int(5), r.Int(4), r.Int(3), r.Int(2),
                    r.Dword(0), DIB_RGB_COLORS};
    return DrawDib(r, blit, 10);
}

// (rop, usage, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth,
// yDest, xDest, DIB).
BOOL PlayStretchDib(const WmfRecord& r) {
    if (!r.HasWords(11)) return FALSE;
    const Blit blit{r.Int(10), r.Int(9), r.Int(8), r.Int(7), r.Int(6), r.Int(5), r.Int(4), r.Int(3),
                    r.Dword(0), r.Word(2)};
    return DrawDib(r, blit, 11);
}

// (usage, scans, start scan, ySrc, xSrc, height, width, yDest, xDest, DIB).
BOOL PlaySetDibToDevice(const WmfRecord& r) {
    if (!r.HasWords(9)) return FALSE;
    const UINT usage = r.Word(0);
    RecordDib dib = RecordDib::Packed(r.view, r.Offset(9), usage);
    if (!dib.IsValid()) return FALSE;
    return SetDIBitsToDevice(r.dc, r.Int(8), r.Int(7), r.Word(6), r.Word(5), r.Int(4), r.Int(3), r.Word(2),
                             r.Word(1), dib.Bits(), dib.Info(), usage) != 0;
}

}  // namespace

std::optional<BOOL> PlayWmfBitmapRecord(const WmfRecord& r) {
    switch (r.function) {
        case META_PATBLT: return PlayPatBlt(r);
        case META_DIBBITBLT: return PlayDibBitBlt(r);
        case META_DIBSTRETCHBLT: return PlayDibStretchBlt(r);
        case META_STRETCHDIB: return PlayStretchDib(r);
        case META_SETDIBTODEV: return PlaySetDibToDevice(r);
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
