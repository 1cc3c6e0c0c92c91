// BitBlt, StretchBlt, PatBlt and MaskBlt between DCs.
#include <cstdlib>
#include <optional>

#include "gdi/Mapping.h"
#include "gdi/Rop.h"
#include "gdi/Transfer.h"

using namespace platform::gdi;

namespace {

// A logical rectangle in device space, with signed extents.
void DeviceExtent(const DcState& s, int x, int y, int w, int h, int& dx, int& dy, int& dw, int& dh) {
    // Both corners are mapped and subtracted, so an axis that the mapping flips comes out as a
    // negative extent, which means mirrored.
    POINT a = ToDevicePoint(s, POINT{x, y});
    POINT b = ToDeviceCorner(s, x, y, w, h);
    dx = a.x, dy = a.y, dw = b.x - a.x, dh = b.y - a.y;
}

// `surface` may point at this object's own `blank`, so a prepared side must stay where it is: a
// copy would still point into the first one.
struct SourceSide {
    const Surface* surface = nullptr;
    Surface blank;  // screen and window DCs read as black
    int x = 0, y = 0, width = 0, height = 0;
};

bool PrepareSource(HDC__& dc, int x, int y, int w, int h, SourceSide& side) {
    DeviceExtent(dc.state, x, y, w, h, side.x, side.y, side.width, side.height);
    side.surface = SurfaceOf(dc);
    if (side.surface) return true;
    // Extents can be negative or zero, hence the absolute value and the minimum of one pixel.
    if (!AllocateSurface(side.blank, std::max(1, std::abs(side.width)), std::max(1, std::abs(side.height)), 32, true))
        return false;
    // A mirrored read starts at the last column and runs down: width -10 starts at x = 9 and ends
    // at 0, inside the blank surface.
    side.x = side.width < 0 ? -side.width - 1 : 0;
    side.y = side.height < 0 ? -side.height - 1 : 0;
    side.surface = &side.blank;
    return true;
}

BOOL Blit(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, int widthSource,
          int heightSource, DWORD rop, HBITMAP mask, int xMask, int yMask) {
    HDC__* dest = FindDeviceContext(dc);
    if (!dest) return FALSE;
    uint8_t fore = RopIndex(rop);
    // MaskBlt packs two rops in one DWORD, the background one in the top byte: 0xF0CC0020 is
    // SRCCOPY where the mask is 1 and PATCOPY where it is 0. Without a mask the top byte is
    // ignored, so flags such as CAPTUREBLT have no effect here.
    uint8_t back = mask ? uint8_t(rop >> 24) : fore;
    bool needsSource = RopUsesSource(fore) || RopUsesSource(back);
    bool needsPattern = RopUsesPattern(fore) || RopUsesPattern(back);
    // The source handle is looked up only if one of the rops reads it, so BLACKNESS works with a
    // null source.
    HDC__* src = needsSource ? FindDeviceContext(source) : nullptr;
    if (needsSource && !src) return FALSE;
    Target target;
    if (!MakeTarget(*dest, target)) return TRUE;  // nothing to draw on
    Transfer t;
    DeviceExtent(dest->state, x, y, width, height, t.x, t.y, t.width, t.height);
    t.rop = fore;
    t.backgroundRop = back;
    if (mask) {
        BitmapObject* m = FindBitmap(mask);
        if (!m || m->surface.bpp != 1) return FALSE;
        t.mask = &m->surface;
        t.xMask = xMask, t.yMask = yMask;
    }
    // `pattern`, `side` and `converter` are declared outside their blocks because `t` keeps
    // pointers to them until RunTransfer returns.
    Ink pattern;
    if (needsPattern) {
        if (!BrushInk(*dest, *target.surface, dest->state.brush, pattern)) return TRUE;
        t.pattern = &pattern;
    }
    SourceSide side;
    std::optional<Converter> converter;
    if (needsSource) {
        if (!PrepareSource(*src, xSource, ySource, widthSource, heightSource, side)) return FALSE;
        // The colours for a 1-bit source come from the destination DC, the key for a 1-bit
        // destination from the source DC. The Converter copies these values in its constructor, so
        // they may go out of scope before it is used.
        Converter::MonoColours mono{ValueOf(*dest, *target.surface, dest->state.text.textColour),
                                    ValueOf(*dest, *target.surface, dest->state.text.backgroundColour)};
        uint32_t key = ValueOf(*src, *side.surface, src->state.text.backgroundColour);
        converter.emplace(*side.surface, *target.surface, &mono, &key);
        t.source = side.surface;
        t.xSource = side.x, t.ySource = side.y, t.widthSource = side.width, t.heightSource = side.height;
        t.converter = &*converter;
        // Halftoning applies only when the size changes; signs are dropped, so a plain mirror from
        // 10 to -10 pixels does not count.
        t.halftone = dest->state.stretchMode == HALFTONE &&
                     (std::abs(side.width) != std::abs(t.width) || std::abs(side.height) != std::abs(t.height));
    }
    RunTransfer(target, t);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
    // The shared size is in logical units and each DC maps it by itself, so DCs with different
    // scales still stretch.
    return Blit(dc, x, y, width, height, source, xSource, ySource, width, height, rop, nullptr, 0, 0);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int widthSource, int heightSource, DWORD rop) {
    return Blit(dc, x, y, width, height, source, xSource, ySource, widthSource, heightSource, rop, nullptr, 0, 0);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // There is no source DC to read from: SRCCOPY is refused, PATCOPY passes.
    if (RopUsesSource(RopIndex(rop))) return FALSE;
    return Blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop, nullptr, 0, 0);
}

BOOL MaskBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, HBITMAP mask,
             int xMask, int yMask, DWORD rop) {
    return Blit(dc, x, y, width, height, source, xSource, ySource, width, height, rop, mask, xMask, yMask);
}
