// Caller-supplied DIB pixels to and from DCs and bitmaps: StretchDIBits,
// SetDIBitsToDevice, GetDIBits and SetDIBits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <cstring>

#include "gdi/Dib.h"
#include "gdi/Mapping.h"
#include "gdi/Rop.h"
#include "gdi/Transfer.h"

using namespace platform::gdi;

namespace {

// Null for no context, which lets SetDIBits run without a DC. The entries still belong to the
// palette object.
const std::vector<PALETTEENTRY>* PaletteOf(const HDC__* dc) {
    auto* palette = dc ? static_cast<const PaletteObject*>(dc->state.palette) : nullptr;
    return palette ? &palette->entries : nullptr;
}

// Source rows of a bottom-up DIB count from the bottom; in the top-down
// rows of a Surface the same rectangle starts at height - y - h, and a
// negative extent turns it over.
void TopDownRows(const Surface& s, bool bottomUp, int y, int h, int& at, int& extent) {
    if (!bottomUp) {
        at = y, extent = h;
        return;
    }
    // In 64 bits: y and h come from the caller's file.
    const int64_t count = std::abs(int64_t(h));
    // In a surface of 100 rows, y 10 with h 20 starts at 100 - 10 - 20 = 70. For a negative extent
    // the start is the last row instead: y 19 with h -20 gives 100 - 1 - 19 + 20 - 1 = 99 and an
    // extent of -20.
    at = PinnedCoordinate(h >= 0 ? s.height - int64_t(y) - count : s.height - 1 - int64_t(y) + count - 1);
    extent = PinnedCoordinate(h >= 0 ? count : -count);
}

// The size of a signed extent from the caller, pinned.
int Magnitude(int extent) { return PinnedCoordinate(std::abs(int64_t(extent))); }

// Rows of `lines` rows of a DIB band: the surface over them.
bool BandSurface(const DibFormat& format, const void* bits, UINT lines, Surface& band) {
    DibFormat f = format;
    // Works on a copy whose height is cut to the band. RLE data keeps the full height, since its
    // runs cannot be located by row. Zero lines of uncompressed data give a height of 0 and so
    // fail.
    if (f.compression == BI_RGB || f.compression == BI_BITFIELDS) {
        f.height = int(std::min<UINT>(lines, UINT(format.height)));
        f.imageBytes = size_t(RowBytes(f.width, f.bpp)) * size_t(f.height);
    }
    return f.height > 0 && DibSurface(f, bits, SIZE_MAX, band);
}

// The bitmap row that band row `row` (top-down within the band) stands for.
int BitmapRow(const Surface& bitmap, bool bottomUp, UINT start, UINT lines, int row) {
    if (!bottomUp) return int(start) + row;
    // For a 10-row bitmap with start 2 and 3 lines, band row 0 is 4 rows from the bottom and lands
    // on row 5, and band row 2 lands on row 7. The result can fall outside the bitmap, so a caller
    // that has not limited start and lines must check it.
    int fromBottom = int(start) + int(lines) - 1 - row;
    return bitmap.height - 1 - fromBottom;
}

void CopyRows(const Surface& from, Surface& to, int fromRow, int toRow, Converter& converter,
              std::vector<uint32_t>& row) {
    // Copies only the width both surfaces share; further pixels of a wider target stay untouched.
    // The buffer comes from the caller so that it is reused from row to row, and the conversion
    // happens in place.
    int n = std::min(from.width, to.width);
    row.resize(size_t(n));
    ReadRow(from, 0, fromRow, n, row.data());
    converter.Convert(row.data(), row.data(), n);
    WriteRow(to, 0, toRow, n, row.data());
}

void DescribeBitmap(const Surface& s, BITMAPINFO* info) {
    BITMAPINFOHEADER& h = info->bmiHeader;
    // The incoming bit count is a request, with 0 meaning the bitmap's own depth. It must be read
    // before the header is overwritten below.
    int bpp = h.biBitCount ? h.biBitCount : s.bpp;
    h = BITMAPINFOHEADER{40, s.width, s.topDown && s.isDib ? -s.height : s.height, 1, WORD(bpp), BI_RGB,
                         DWORD(RowBytes(s.width, bpp) * s.height), 0, 0, 0, 0};
    if (bpp <= 8) {
        // The bitmap's own colours fit only at its own depth; any other depth gets the default
        // table. The result is brought to exactly 2^bpp entries, so at 8 bits the caller needs
        // room for 256 of them, 1024 bytes, after the header.
        std::vector<RGBQUAD> table = bpp == s.bpp ? s.colours : DefaultColourTable(bpp);
        table.resize(size_t(1) << bpp);
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    } else if (bpp == 16 && s.bpp == 16 && s.compression == BI_BITFIELDS) {
        // The three masks take the place of the colour table.
        h.biCompression = BI_BITFIELDS;
        std::memcpy(info->bmiColors, s.masks, sizeof s.masks);
    }
}

}  // namespace

// Returns the source height also when there is no target to draw on or no ink for the brush; 0 is
// kept for a bad context, header or pixels.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    HDC__* dest = FindDeviceContext(dc);
    DibFormat format;
    if (!dest || !ParseDibHeader(info, usage, PaletteOf(dest), format)) return 0;
    Target target;
    if (!MakeTarget(*dest, target)) return Magnitude(heightSource);
    uint8_t code = RopIndex(rop);
    Surface source;
    // A raster operation that ignores the source never looks at the pixels, so they may be null.
    if (RopUsesSource(code) && !DibSurface(format, bits, SIZE_MAX, source)) return 0;
    Transfer t;
    // Both corners are mapped and then subtracted, so the extents may turn out negative when the
    // mapping flips an axis.
    POINT a = ToDevicePoint(dest->state, POINT{x, y}), b = ToDeviceCorner(dest->state, x, y, width, height);
    t.x = a.x, t.y = a.y, t.width = b.x - a.x, t.height = b.y - a.y;
    t.rop = code;
    Ink pattern;
    if (RopUsesPattern(code)) {
        if (!BrushInk(*dest, *target.surface, dest->state.brush, pattern)) return Magnitude(heightSource);
        t.pattern = &pattern;
    }
    // Built only when a source surface exists. The transfer keeps pointers to the source, pattern
    // and converter, so all of them must live until RunTransfer returns.
    std::optional<Converter> converter;
    if (RopUsesSource(code)) {
        converter.emplace(source, *target.surface, nullptr, nullptr);
        t.source = &source;
        t.converter = &*converter;
        t.xSource = xSource, t.widthSource = widthSource;
        TopDownRows(source, !format.topDown, ySource, heightSource, t.ySource, t.heightSource);
        // Halftoning applies only when the size really changes; mirroring alone does not count,
        // because magnitudes are compared.
        t.halftone = dest->state.stretchMode == HALFTONE &&
                     (Magnitude(widthSource) != std::abs(t.width) || Magnitude(heightSource) != std::abs(t.height));
    }
    RunTransfer(target, t);
    return Magnitude(heightSource);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    HDC__* dest = FindDeviceContext(dc);
    DibFormat format;
    if (!dest || !ParseDibHeader(info, usage, PaletteOf(dest), format) || !scanLines) return 0;
    Target target;
    if (!MakeTarget(*dest, target)) return int(scanLines);
    Surface band;
    if (!BandSurface(format, bits, scanLines, band)) return 0;
    Converter converter(band, *target.surface, nullptr, nullptr);
    Transfer t;
    POINT a = ToDevicePoint(dest->state, POINT{x, y});
    // Only the origin goes through the mapping. Width and height are device pixels and serve as
    // the source extent too, so nothing is scaled.
    t.x = a.x, t.y = a.y, t.width = PinnedCoordinate(width), t.height = PinnedCoordinate(height);
    t.source = &band;
    t.converter = &converter;
    t.xSource = xSource, t.widthSource = t.width;
    // In a bottom-up image ySource counts over the whole image, so startScan is taken off to get a
    // row of the band: ySource 10 with startScan 8 is band row 2.
    if (format.topDown) {
        t.ySource = ySource, t.heightSource = t.height;
    } else {
        // The band holds rows startScan .. startScan + scanLines - 1 from the bottom.
        TopDownRows(band, true, PinnedCoordinate(int64_t(ySource) - startScan), t.height, t.ySource, t.heightSource);
    }
    RunTransfer(target, t);
    // The band may be shorter than requested: 50 lines of an uncompressed 30-row image return 30.
    return int(band.height);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT /*usage*/) {
    BitmapObject* object = FindBitmap(bitmap);
    if (!FindDeviceContext(dc) || !object || !info) return 0;
    const Surface& from = object->surface;
    // Without a buffer this is a query that fills in the header, and the colour table or masks
    // where they apply.
    if (!bits) {
        DescribeBitmap(from, info);
        return from.height;
    }
    DibFormat format;
    if (info->bmiHeader.biCompression != BI_RGB && info->bmiHeader.biCompression != BI_BITFIELDS) return 0;
    // For indexed output the table has to be written before the header is parsed, because the
    // parsed colours are what the converter maps to. A bit count of 0 also comes here and takes on
    // the bitmap's depth.
    if (info->bmiHeader.biBitCount <= 8) DescribeBitmap(from, info);
    if (!ParseDibHeader(info, DIB_RGB_COLORS, nullptr, format) || start >= UINT(from.height)) return 0;
    // The check above keeps start below the height, so this unsigned subtraction cannot wrap.
    lines = std::min<UINT>(lines, UINT(from.height) - start);
    Surface to;
    if (!BandSurface(format, bits, lines, to)) return 0;
    Converter converter(from, to, nullptr, nullptr);
    std::vector<uint32_t> row;
    for (int r = 0; r < to.height; ++r)
        CopyRows(from, to, BitmapRow(from, !format.topDown, start, lines, r), r, converter, row);
    return to.height;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    BitmapObject* object = FindBitmap(bitmap);
    // The context is optional and serves only to supply the palette for palette-indexed colour
    // tables.
    HDC__* context = dc ? FindDeviceContext(dc) : nullptr;
    DibFormat format;
    if (!object || !ParseDibHeader(info, usage, PaletteOf(context), format) || !lines) return 0;
    Surface& to = object->surface;
    Surface band;
    if (!BandSurface(format, bits, lines, band)) return 0;
    Converter converter(band, to, nullptr, nullptr);
    std::vector<uint32_t> row;
    int copied = 0;
    for (int r = 0; r < band.height; ++r) {
        int target = BitmapRow(to, !format.topDown, start, UINT(band.height), r);
        // Rows outside the bitmap are skipped and not counted. A bottom-up band of 4 rows at start
        // 8 in a 10-row bitmap maps to rows -2, -1, 0 and 1, so 2 is returned.
        if (target < 0 || target >= to.height) continue;
        CopyRows(band, to, r, target, converter, row);
        ++copied;
    }
    return copied;
}
