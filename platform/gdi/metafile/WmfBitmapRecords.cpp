// WMF records that draw bitmaps (device-independent, and the device-
// dependent ones of the oldest records) and patterns.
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

// The device-dependent bitmap of the oldest blit records: type, width,
// height, bytes a row (words 0 to 3), one byte each of planes and bits per
// pixel, then rows padded to 16 bits, top row first. The row length is
// worked out from the width, as a reader of these records must.
constexpr size_t kBitmap16HeaderBytes = 10;

HBITMAP ReadBitmap16(const WmfRecord& r, size_t word) {
    const size_t offset = r.Offset(word);
    if (!r.view.Has(offset, kBitmap16HeaderBytes)) return nullptr;
    const int width = r.view.I16(offset + 2), height = r.view.I16(offset + 4);
    const UINT planes = r.view.Data()[offset + 8], bitsPerPixel = r.view.Data()[offset + 9];
    if (width <= 0 || height <= 0 || planes != 1) return nullptr;
    const uint64_t rowBytes = (uint64_t(width) * bitsPerPixel + 15) / 16 * 2;
    if (!r.view.Has(offset + kBitmap16HeaderBytes, rowBytes * uint64_t(height))) return nullptr;
    return CreateBitmap(width, height, planes, bitsPerPixel, r.view.Data() + offset + kBitmap16HeaderBytes);
}

// Copied from a memory DC as the record's call did: a monochrome bitmap
// takes the DC's text and background colours.
BOOL DrawBitmap16(const WmfRecord& r, const Blit& blit, size_t bitmapWord) {
    HBITMAP bitmap = ReadBitmap16(r, bitmapWord);
    if (!bitmap) return FALSE;
    HDC source = CreateCompatibleDC(r.dc);
    HGDIOBJ previous = source ? SelectObject(source, bitmap) : nullptr;
    const BOOL drawn = previous && StretchBlt(r.dc, blit.xDest, blit.yDest, blit.destWidth, blit.destHeight,
                                              source, blit.xSrc, blit.ySrc, blit.srcWidth, blit.srcHeight, blit.rop);
    if (previous) SelectObject(source, previous);
    if (source) DeleteDC(source);
    DeleteObject(bitmap);
    return drawn;
}

BOOL DrawSource(const WmfRecord& r, const Blit& blit, size_t sourceWord) {
    const bool deviceDependent = r.function == META_BITBLT || r.function == META_STRETCHBLT;
    return deviceDependent ? DrawBitmap16(r, blit, sourceWord) : DrawDib(r, blit, sourceWord);
}

// (rop, ySrc, xSrc, height, width, yDest, xDest, bitmap); the bitmap-less
// form has a reserved word before the height.
BOOL PlayBitBlt(const WmfRecord& r) {
    if (HasNoBitmap(r)) return PatBlt(r.dc, r.Int(8), r.Int(7), r.Int(6), r.Int(5), r.Dword(0));
    if (!r.HasWords(8)) return FALSE;
    const Blit blit{r.Int(7), r.Int(6), r.Int(5), r.Int(4), r.Int(3), r.Int(2), r.Int(5), r.Int(4),
                    r.Dword(0), DIB_RGB_COLORS};
    return DrawSource(r, blit, 8);
}

// (rop, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth, yDest,
// xDest, bitmap); again with a reserved word when there is no bitmap.
BOOL PlayStretchBlt(const WmfRecord& r) {
    if (HasNoBitmap(r)) return PatBlt(r.dc, r.Int(10), r.Int(9), r.Int(8), r.Int(7), r.Dword(0));
    if (!r.HasWords(10)) return FALSE;
    const Blit blit{r.Int(9), r.Int(8), r.Int(7), r.Int(6), r.Int(5), r.Int(4), r.Int(3), r.Int(2),
                    r.Dword(0), DIB_RGB_COLORS};
    return DrawSource(r, blit, 10);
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
        case META_BITBLT:
        case META_DIBBITBLT: return PlayBitBlt(r);
        case META_STRETCHBLT:
        case META_DIBSTRETCHBLT: return PlayStretchBlt(r);
        case META_STRETCHDIB: return PlayStretchDib(r);
        case META_SETDIBTODEV: return PlaySetDibToDevice(r);
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
