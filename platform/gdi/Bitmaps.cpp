// Bitmaps and DIB sections, their colour tables, and single pixels.
#include <algorithm>
#include <cstring>

#include "gdi/Dib.h"
#include "gdi/Mapping.h"
#include "gdi/Raster.h"
#include "gdi/Rop.h"

using namespace platform::gdi;

namespace {

HBITMAP Adopt(std::unique_ptr<BitmapObject> bitmap) { return Register(std::move(bitmap)); }

// Null means the allocation failed, with the last error set. `like` is optional and lends its
// colour format, never its pixels or size.
HBITMAP NewBitmap(int width, int height, int bpp, const Surface* like) {
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocateSurface(bitmap->surface, width, height, bpp, true)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A table or masks only make sense at the same depth: a 16-entry table does not describe 8-bit
    // pixels. At another depth `like` is ignored.
    if (like && like->bpp == bpp) {
        if (bpp <= 8) bitmap->surface.colours = like->colours;
        if (bpp > 8) SetChannelMasks(bitmap->surface, like->masks[0], like->masks[1], like->masks[2]);
        bitmap->surface.compression = like->compression;
    }
    return Adopt(std::move(bitmap));
}

// Gives null for a DC without a surface and for depths above 8 bits, which use channel masks
// instead of a colour table. Both table functions below then return 0.
Surface* DibOf(HDC dc) {
    HDC__* context = FindDeviceContext(dc);
    Surface* s = context ? SurfaceOf(*context) : nullptr;
    return s && s->bpp <= 8 ? s : nullptr;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    HDC__* context = FindDeviceContext(dc);
    if (!context || width < 0 || height < 0) return nullptr;
    // A zero width or height still yields a valid handle, to a 1x1 monochrome bitmap.
    if (!width || !height) return NewBitmap(1, 1, 1, nullptr);
    const Surface* like = SurfaceOf(*context);
    // The depth follows the surface now in the DC, so a memory DC holding a 1-bit bitmap gives a
    // monochrome result. A DC without a surface counts as 32 bits.
    return NewBitmap(width, height, like ? like->bpp : 32, like);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Planes and bits are folded into one depth: 1 plane of 8 bits gives 8, while 3 planes of 1
    // bit give 3 and are refused.
    int bpp = int(planes * bitsPerPixel);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    if (!width || !height) return NewBitmap(1, 1, 1, nullptr);
    HBITMAP handle = NewBitmap(width, height, bpp, nullptr);
    if (!handle || !bits) return handle;
    // Device-dependent bits come in rows padded to 16 bits.
    Surface& s = static_cast<BitmapObject*>(handle)->surface;
    // Rounds the row up to whole 16-bit words: 9 pixels at 1 bit are (9 + 15) / 16 * 2 = 2 bytes,
    // 3 pixels at 24 bits are (72 + 15) / 16 * 2 = 10. The widening to 64 bits keeps width * bpp
    // from overflowing.
    size_t sourceStride = size_t((int64_t(width) * bpp + 15) / 16 * 2);
    for (int y = 0; y < height; ++y)
        std::memcpy(s.Row(y), static_cast<const uint8_t*>(bits) + sourceStride * size_t(y), sourceStride);
    return handle;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE /*section*/,
                         DWORD /*offset*/) {
    // Cleared first, so each failure below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    HDC__* context = dc ? FindDeviceContext(dc) : nullptr;
    // The DC matters only for its palette, which the header parser gets for resolving colours; a
    // null DC is allowed.
    auto* palette = context ? static_cast<PaletteObject*>(context->state.palette) : nullptr;
    DibFormat format;
    // Only uncompressed layouts pass, since the caller writes pixels straight into the section;
    // run-length data has no fixed place for a pixel.
    if (!ParseDibHeader(info, usage, palette ? &palette->entries : nullptr, format) ||
        (format.compression != BI_RGB && format.compression != BI_BITFIELDS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    Surface& s = bitmap->surface;
    if (!AllocateSurface(s, format.width, format.height, format.bpp, format.topDown)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    s.isDib = true;
    s.compression = format.compression;
    if (format.bpp <= 8) s.colours = format.colours;
    if (format.bpp > 8) SetChannelMasks(s, format.masks[0], format.masks[1], format.masks[2]);
    // Hands out the surface's own memory, so what the caller writes there is what later blits
    // read. The pointer is taken before the bitmap is given away in the next line.
    if (bits) *bits = s.bits;
    return Adopt(std::move(bitmap));
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT entries, RGBQUAD* colours) {
    Surface* s = DibOf(dc);
    if (!s || !colours || start >= s->colours.size()) return 0;
    // Clamps to the entries present: with 16 colours, start 10 and 20 requested, 6 are copied. The
    // check above keeps the subtraction from wrapping.
    UINT count = std::min<UINT>(entries, UINT(s->colours.size()) - start);
    std::memcpy(colours, s->colours.data() + start, count * sizeof(RGBQUAD));
    return count;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT entries, const RGBQUAD* colours) {
    Surface* s = DibOf(dc);
    if (!s || !colours || start >= (1u << s->bpp)) return 0;
    // The limit here is what the depth can address, not the table's present size: at 4 bits, start
    // 10 with 20 entries sets 6.
    UINT count = std::min<UINT>(entries, (1u << s->bpp) - start);
    // A short table grows to reach the range, and skipped entries become black: with 2 colours
    // present and start 10, entries 2 to 9 are filled that way.
    if (s->colours.size() < start + count) s->colours.resize(start + count, RGBQUAD{0, 0, 0, 0});
    std::memcpy(s->colours.data() + start, colours, count * sizeof(RGBQUAD));
    return count;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    HDC__* context = FindDeviceContext(dc);
    Target target;
    if (!context || !MakeTarget(*context, target)) return CLR_INVALID;
    POINT p = ToDevicePoint(context->state, POINT{x, y});
    bool visible = false;
    // Right and bottom edges are exclusive. The test must come before ReadRow, which is given the
    // device coordinates as they are.
    for (const RECT& r : target.clip) visible |= p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    if (!visible) return CLR_INVALID;
    uint32_t value;
    ReadRow(*target.surface, p.x, p.y, 1, &value);
    return UnpackColour(*target.surface, value);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    HDC__* context = FindDeviceContext(dc);
    Target target;
    if (!context || !MakeTarget(*context, target)) return CLR_INVALID;
    POINT p = ToDevicePoint(context->state, POINT{x, y});
    Ink ink = SolidInk(*context, *target.surface, colour);
    // A one-pixel span with PATCOPY's index, so the ink replaces the pixel whatever the DC's ROP2
    // mode is.
    FillSpan(target, p.y, p.x, p.x + 1, ink, 0xF0);
    // Returns the colour as the surface can hold it, which may differ from the one asked for on a
    // low-depth bitmap.
    return UnpackColour(*target.surface, ink.value);
}
