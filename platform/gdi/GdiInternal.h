// What the parts of the GDI stand-in offer each other: the raster core
// (device contexts, objects, pixels) to the text layer and the metafile
// players. Nothing outside platform/ includes this.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

namespace platform::gdi {

// ------------------------------------------------------ raster core → text
// Logical to device coordinates through the DC's mapping mode, window and
// viewport, and world transform.
POINT ToDevice(HDC dc, POINT logical);
// Device to logical (for the current position and extents).
POINT ToLogical(HDC dc, POINT device);
// The scale of a logical length in x and y (for font heights and advances).
double LogicalToDeviceScaleX(HDC dc);
double LogicalToDeviceScaleY(HDC dc);

// A 1-bit coverage mask, one byte per pixel (0 = not covered), row-major.
struct CoverageMask {
    const uint8_t* coverage;
    int width;
    int height;
    int stride;  // bytes per row
};

// Writes `colour` at every covered pixel of `mask` placed with its top-left
// at device (x, y): clipped to the DC's clip region and its bitmap, with the
// DC's ROP2, a colour mapped to the nearest palette entry on 8-bit targets.
void FillMask(HDC dc, const CoverageMask& mask, int x, int y, COLORREF colour);
// Fills a device rectangle ([left, right) x [top, bottom)) with a solid
// colour, clipped, with R2_COPYPEN whatever the DC's ROP2.
void FillDeviceRect(HDC dc, const RECT& device, COLORREF colour);

// The text attributes of a DC.
struct TextState {
    HFONT font;              // the selected font (a stock font on a fresh DC)
    COLORREF textColour;     // black on a fresh DC
    COLORREF backgroundColour;  // white
    int backgroundMode;      // OPAQUE
    UINT align;              // TA_TOP | TA_LEFT | TA_NOUPDATECP
    int characterExtra;      // SetTextCharacterExtra
    int justificationExtra;  // SetTextJustification
    int justificationBreaks;
};
// The live state of `dc`, or null for a handle that is no DC.
TextState* TextStateOf(HDC dc);
// The current position (MoveToEx / TA_UPDATECP), in logical coordinates.
POINT CurrentPosition(HDC dc);
void SetCurrentPosition(HDC dc, POINT logical);

// ------------------------------------------------------ font objects
// The text layer's font; the raster core only holds it.
struct FontFace;

// A font object holding `face` (owned) and the LOGFONT it was made from.
HFONT NewFontObject(FontFace* face, const LOGFONT& logFont);
// Null when `font` is no font object.
FontFace* FaceOf(HFONT font);
const LOGFONT* LogFontOf(HFONT font);

// Provided by the text layer: frees a face when its object is deleted, and
// the faces of the stock fonts (SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT).
void DeleteFontFace(FontFace* face);
HFONT StockFont(int index);

}  // namespace platform::gdi
