// Creating pens and brushes.
#include <cstring>
#include <vector>

#include "gdi/Dib.h"
#include "gdi/Objects.h"

using namespace platform::gdi;

namespace {

// PS_ALTERNATE closes the range for extended pens and PS_INSIDEFRAME for plain ones, so
// PS_USERSTYLE passes with `extended` set and fails without it. A rejected style sets
// ERROR_INVALID_PARAMETER and returns a null handle before anything is registered.
HPEN NewPen(int style, int width, COLORREF colour, DWORD flags, bool extended, std::vector<DWORD> userStyle = {}) {
    if (style < PS_SOLID || style > (extended ? PS_ALTERNATE : PS_INSIDEFRAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // Zero and negative widths are stored as 1, so a pen made here has a width of at least one.
    pen->width = width < 1 ? 1 : width;
    pen->colour = colour;
    pen->flags = flags;
    pen->extended = extended;
    pen->userStyle = std::move(userStyle);
    return Register(std::move(pen));
}

// CreatePen makes a pen wider than one unit solid whatever its style.
int PlainStyle(int style, int width) {
    // PS_NULL and PS_INSIDEFRAME lie above PS_DASHDOTDOT, so they keep their meaning at any width.
    // PS_DOT at width 3 becomes PS_SOLID, while at width 1 or 0 it stays dotted.
    return width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT ? PS_SOLID : style;
}

HBRUSH NewBrush(std::unique_ptr<BrushObject> brush) { return Register(std::move(brush)); }

// Also the starting point for hatch and pattern brushes, whose callers fill in the remaining
// fields before registering.
std::unique_ptr<BrushObject> SolidOrNull(UINT style, COLORREF colour) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->colour = colour;
    return brush;
}

// The pattern's colours, or its bits for a monochrome bitmap, which take
// the DC's colours when the brush is used.
void CopyPattern(const Surface& s, BrushObject& brush) {
    // Cells are appended row by row, so cell (x, y) ends up at index y * width + x. InkRow relies
    // on that order when it picks a row of the ink built from them.
    brush.patternWidth = s.width;
    brush.patternHeight = s.height;
    std::vector<uint32_t> row(size_t(s.width));
    for (int y = 0; y < s.height; ++y) {
        ReadRow(s, 0, y, s.width, row.data());
        for (uint32_t v : row) {
            if (brush.mono) {
                // The raw bit is kept because its colour is not known yet: BrushInk turns it into
                // the text or background colour of the DC being drawn on.
                brush.monoPattern.push_back(uint8_t(v));
            } else {
                brush.pattern.push_back(UnpackColour(s, v));
            }
        }
    }
}

}  // namespace

// A logical pen's style may carry end-cap and join bits, and the type bit,
// beside its line style, as metafiles store them: the low bits choose the
// line style; caps and joins shape a wide pen and never hide it.
HPEN CreatePen(int style, int width, COLORREF colour) {
    const int lineStyle = style & PS_STYLE_MASK;
    const DWORD shape = DWORD(style) & (PS_ENDCAP_MASK | PS_JOIN_MASK);
    // The type bit is left out of `shape`, so a plain pen does not reach the PS_GEOMETRIC test in
    // DashesOf. PlainStyle sees the width before NewPen raises it to 1.
    return NewPen(PlainStyle(lineStyle, width), width, colour, shape, false);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // The y member of lopnWidth plays no part in the pen.
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    if (!brush) return nullptr;
    int kind = int(style & PS_STYLE_MASK);
    std::vector<DWORD> userStyle;
    // The mask can leave values above PS_ALTERNATE; mapping them to solid here keeps NewPen's
    // range check from rejecting them.
    if (kind > PS_ALTERNATE) kind = PS_SOLID;  // styles GDI does not know draw solid
    if (kind == PS_USERSTYLE) {
        if (styleCount > 16) {  // the documented limit
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (styles) userStyle.assign(styles, styles + styleCount);
    }
    COLORREF colour = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
    // A null brush makes an invisible pen whatever line style was asked for, so this has to come
    // after the style has been worked out.
    if (brush->lbStyle == BS_NULL) kind = PS_NULL;
    // Without PS_GEOMETRIC the requested width is ignored: a cosmetic pen asked for at width 5 is
    // one unit wide.
    int w = (style & PS_GEOMETRIC) ? int(width) : 1;
    // The type bit must stay in the flags, because DashesOf looks for PS_GEOMETRIC there to draw
    // such pens solid.
    return NewPen(kind, w, colour, style & ~DWORD(PS_STYLE_MASK), true, std::move(userStyle));
}

HBRUSH CreateSolidBrush(COLORREF colour) { return NewBrush(SolidOrNull(BS_SOLID, colour)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    // HatchCell treats any value it does not list as the diagonal cross, so a bad hatch has to be
    // stopped here.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = SolidOrNull(BS_HATCHED, colour);
    brush->hatch = hatch;
    return NewBrush(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* source = FindBitmap(bitmap);
    if (!source) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto brush = SolidOrNull(BS_PATTERN, 0);
    // A one-bit DIB has colours of its own and is copied as colours; a one-bit bitmap that is not
    // a DIB borrows the DC's colours at drawing time.
    brush->mono = source->surface.bpp == 1 && !source->surface.isDib;
    CopyPattern(source->surface, *brush);
    brush->hatch = int(reinterpret_cast<uintptr_t>(bitmap));
    return NewBrush(std::move(brush));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
    DibFormat format;
    if (!ParseDibHeader(static_cast<const BITMAPINFO*>(packedDib), usage, nullptr, format)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Surface pixels;
    // In a packed DIB the pixels follow the header and its colour information directly, so
    // infoBytes is their offset.
    const uint8_t* bits = static_cast<const uint8_t*>(packedDib) + format.infoBytes;
    if (!DibSurface(format, bits, format.imageBytes, pixels)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = SolidOrNull(BS_DIBPATTERN, 0);
    CopyPattern(pixels, *brush);
    return NewBrush(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    // The meaning of lbHatch depends on the style: a hatch number, a bitmap handle or a pointer to
    // a packed DIB. For DIB patterns lbColor carries the usage of the colour table instead of a
    // colour.
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return NewBrush(SolidOrNull(BS_NULL, 0));
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
