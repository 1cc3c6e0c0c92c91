/*
 * Turns colours and brushes into pixel values and writes them as horizontal runs through a clip
 * list. MakeTarget comes first, because it supplies the surface and clip rectangles the fills work
 * on. SolidInk and BrushInk then build an ink in that surface's format, using the DC's current
 * colours and brush origin. FillSpan and FillBox cut their area to each clip rectangle and hand
 * the pieces to WriteSpan, which does no clipping itself. WriteSpan either stores one value
 * directly or combines a row of ink with the existing pixels. FillMask and FillDeviceRect run this
 * whole sequence from a DC handle.
 */
#include "gdi/Raster.h"

#include <algorithm>
#include <cstring>

#include "gdi/Rop.h"

namespace platform::gdi {
namespace {

// 8x8 hatch cells, one bit per pixel, top row first.
bool HatchCell(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    default: return x == y || x + y == 7;  // HS_DIAGCROSS
    }
}

int Wrap(long v, int n) {
    // The remainder takes the sign of v, so positions left of or above the origin need the
    // correction: -3 with n = 8 gives -3, then 5.
    long m = v % n;
    return int(m < 0 ? m + n : m);
}

// The fast path of opaque pattern copies of one value.
void FillValue(Surface& s, int y, int x0, int count, uint32_t value) {
    uint8_t* row = s.Row(y);
    switch (s.bpp) {
    case 8: std::memset(row + x0, int(value), size_t(count)); return;
    case 32: std::fill_n(reinterpret_cast<uint32_t*>(row) + x0, count, value); return;
    case 16: {
        uint8_t* p = row + size_t(x0) * 2;
        // The low byte goes first, the layout of a 16-bit pixel in memory.
        for (int i = 0; i < count; ++i, p += 2) p[0] = uint8_t(value), p[1] = uint8_t(value >> 8);
        return;
    }
    default: {
        thread_local std::vector<uint32_t> buffer;
        buffer.assign(size_t(count), value);
        WriteRow(s, x0, y, count, buffer.data());
    }
    }
}

void WriteSpan(Surface& s, int y, int x0, int count, const Ink& ink, uint8_t rop) {
    // Raster operation 0xF0 copies the pattern and ignores the destination, so a solid ink needs
    // no read, no pattern row and no mask.
    if (ink.solid && rop == 0xF0 && (s.bpp == 8 || s.bpp == 16 || s.bpp == 32)) {
        FillValue(s, y, x0, count, ink.value);
        return;
    }
    // Kept between calls so that a shape of many short spans does not allocate for each one.
    thread_local std::vector<uint32_t> dst, pat, before;
    thread_local std::vector<uint8_t> opaque;
    dst.resize(size_t(count));
    pat.resize(size_t(count));
    opaque.resize(size_t(count));
    // A masked ink needs the old pixels even when the operation ignores them, since they are put
    // back under the transparent cells. Otherwise `dst` may hold leftovers from an earlier span,
    // which the operation does not look at.
    if (RopUsesDestination(rop) || !ink.opaque.empty()) ReadRow(s, x0, y, count, dst.data());
    InkRow(ink, x0, y, count, pat.data(), opaque.data());
    if (ink.opaque.empty()) {
        ApplyRop(rop, dst.data(), nullptr, pat.data(), count, s.ValueMask());
        WriteRow(s, x0, y, count, dst.data());
        return;
    }
    // ApplyRop works on the whole row without knowing the mask, so the old pixels are saved first
    // and restored where a cell is transparent.
    before = dst;
    ApplyRop(rop, dst.data(), nullptr, pat.data(), count, s.ValueMask());
    for (int i = 0; i < count; ++i)
        if (!opaque[size_t(i)]) dst[size_t(i)] = before[size_t(i)];
    WriteRow(s, x0, y, count, dst.data());
}

}  // namespace

bool MakeTarget(HDC__& dc, Target& target) {
    Surface* surface = SurfaceOf(dc);
    if (!surface) return false;
    target.dc = &dc;
    target.surface = surface;
    target.clip = DrawableArea(dc, *surface);
    return true;
}

uint32_t ValueOf(const HDC__& dc, const Surface& surface, COLORREF colour) {
    // The low 16 bits are the index: 0x01000005 means entry 5. An indexed surface takes it
    // directly as the pixel value, or 0 when it is past the colour table. Other surfaces look it
    // up in the DC's palette, where a missing palette or entry gives black.
    if ((colour & 0xFF000000u) == 0x01000000u) {  // PALETTEINDEX
        uint32_t index = colour & 0xFFFF;
        if (surface.IsIndexed()) return index < surface.colours.size() ? index : 0;
        auto* palette = static_cast<const PaletteObject*>(dc.state.palette);
        PALETTEENTRY e = palette && index < palette->entries.size() ? palette->entries[index] : PALETTEENTRY{};
        return ValueOfColour(surface, RGB(e.peRed, e.peGreen, e.peBlue));
    }
    // The high byte is dropped, so a PALETTERGB colour is handled as plain RGB.
    return ValueOfColour(surface, colour & 0xFFFFFF);
}

Ink SolidInk(const HDC__& dc, const Surface& surface, COLORREF colour) {
    Ink ink;
    ink.value = ValueOf(dc, surface, colour);
    return ink;
}

bool BrushInk(const HDC__& dc, const Surface& surface, GdiObject* object, Ink& ink) {
    auto* brush = static_cast<BrushObject*>(object);
    if (!brush || brush->Hollow()) return false;
    // Clears cells left from an earlier use of the caller's ink; the branches below append to the
    // lists.
    ink = Ink{};
    ink.origin = dc.state.brushOrg;
    if (brush->style == BS_SOLID) {
        ink.value = ValueOf(dc, surface, brush->colour);
        return true;
    }
    ink.solid = false;
    if (brush->style == BS_HATCHED) {
        ink.width = ink.height = 8;
        uint32_t fore = ValueOf(dc, surface, brush->colour);
        uint32_t back = ValueOf(dc, surface, dc.state.text.backgroundColour);
        bool transparent = dc.state.text.backgroundMode == TRANSPARENT;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = HatchCell(brush->hatch, x, y);
                ink.values.push_back(on ? fore : back);
                // The mask is filled just for TRANSPARENT mode. Left empty it means fully opaque,
                // which spares WriteSpan the restoring step.
                if (transparent) ink.opaque.push_back(on);
            }
        if (transparent) ink.opaque.resize(64);
        return true;
    }
    ink.width = brush->patternWidth;
    ink.height = brush->patternHeight;
    // A zero size would make Wrap divide by zero in InkRow.
    if (ink.width <= 0 || ink.height <= 0) return false;
    if (brush->mono) {
        // Monochrome patterns: 0 bits take the text colour, 1 bits the background.
        uint32_t zero = ValueOf(dc, surface, dc.state.text.textColour);
        // Both colours are looked up each time an ink is made, so one monochrome brush follows
        // later changes to the DC's text and background colours.
        uint32_t one = ValueOf(dc, surface, dc.state.text.backgroundColour);
        for (uint8_t bit : brush->monoPattern) ink.values.push_back(bit ? one : zero);
    } else {
        for (COLORREF c : brush->pattern) ink.values.push_back(ValueOfColour(surface, c));
    }
    return true;
}

void InkRow(const Ink& ink, int x, int y, int count, uint32_t* out, uint8_t* opaque) {
    if (ink.solid) {
        std::fill_n(out, count, ink.value);
        std::fill_n(opaque, count, uint8_t(1));
        return;
    }
    // The pattern is anchored to the brush origin, not to the span, so separate spans of a shape
    // join without a seam. With origin 3 and width 8, column 1 is at -2 and takes cell 6.
    int py = Wrap(long(y) - ink.origin.y, ink.height);
    const uint32_t* row = ink.values.data() + size_t(py) * size_t(ink.width);
    const uint8_t* mask = ink.opaque.empty() ? nullptr : ink.opaque.data() + size_t(py) * size_t(ink.width);
    int px = Wrap(long(x) - ink.origin.x, ink.width);
    for (int i = 0; i < count; ++i) {
        out[i] = row[px];
        opaque[i] = mask ? mask[px] : 1;
        if (++px == ink.width) px = 0;
    }
}

void FillSpan(Target& t, int y, int x0, int x1, const Ink& ink, uint8_t rop) {
    if (x0 >= x1) return;
    // The operation runs once per clip rectangle covering a pixel, so an inverting one depends on
    // the rectangles not overlapping.
    for (const RECT& r : t.clip) {
        if (y < r.top || y >= r.bottom) continue;
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) WriteSpan(*t.surface, y, a, b - a, ink, rop);
    }
}

void FillBox(Target& t, const RECT& box, const Ink& ink, uint8_t rop) {
    for (const RECT& r : t.clip) {
        RECT c = Intersect(r, box);
        for (LONG y = c.top; y < c.bottom; ++y) WriteSpan(*t.surface, y, c.left, c.right - c.left, ink, rop);
    }
}

void FillMask(HDC dc, const CoverageMask& mask, int x, int y, COLORREF colour) {
    HDC__* context = FindDeviceContext(dc);
    Target target;
    if (!context || !mask.coverage || !MakeTarget(*context, target)) return;
    Ink ink = SolidInk(*context, *target.surface, colour);
    // Masks follow the DC's drawing mode, unlike FillDeviceRect, which copies its colour whatever
    // the mode.
    uint8_t rop = Rop3OfRop2(context->state.rop2);
    // Only the part of the mask over the drawable area is read: text from
    // files can place thousands of large glyphs far outside the bitmap.
    const RECT box = Bounds(target.clip);
    // For a mask 32 rows high at y = -10 and a box from 0 to 100, rows 10 to 31 are read. A mask
    // wholly outside gets equal limits, so its loop does not run. The 64-bit subtraction cannot
    // overflow for extreme positions.
    const int firstRow = int(std::clamp<int64_t>(int64_t(box.top) - y, 0, mask.height));
    const int lastRow = int(std::clamp<int64_t>(int64_t(box.bottom) - y, 0, mask.height));
    const int firstCol = int(std::clamp<int64_t>(int64_t(box.left) - x, 0, mask.width));
    const int lastCol = int(std::clamp<int64_t>(int64_t(box.right) - x, 0, mask.width));
    for (int row = firstRow; row < lastRow; ++row) {
        const uint8_t* cover = mask.coverage + size_t(row) * size_t(mask.stride);
        for (int col = firstCol; col < lastCol;) {
            // Coverage is a yes or no here: any nonzero value paints the full colour, without
            // blending. Neighbouring covered columns are joined into one span.
            if (!cover[col]) {
                ++col;
                continue;
            }
            int start = col;
            while (col < lastCol && cover[col]) ++col;
            FillSpan(target, y + row, x + start, x + col, ink, rop);
        }
    }
}

// The rectangle is already in device pixels, so the DC's mapping is not applied.
void FillDeviceRect(HDC dc, const RECT& device, COLORREF colour) {
    HDC__* context = FindDeviceContext(dc);
    Target target;
    if (!context || !MakeTarget(*context, target)) return;
    FillBox(target, device, SolidInk(*context, *target.surface, colour), 0xF0);
}

}  // namespace platform::gdi
