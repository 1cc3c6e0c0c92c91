// The font-unit metrics GDI builds its TEXTMETRIC from, and the rules that
// turn a LOGFONT height and width into a pixel size.
#pragma once

#include "gdi/text/FreeType.h"
#include "platform/WinGdi.h"

namespace platform::gdi::text {

// Values in font units, from the OS/2, hhea and post tables (or the face's
// generic metrics when a table is missing).
struct FaceUnits {
    int unitsPerEm = 2048;
    int winAscent = 0;  // usWinAscent
    int winDescent = 0;  // usWinDescent
    int hheaAscent = 0;
    int hheaDescent = 0;  // negative below the baseline
    int lineGap = 0;
    int averageWidth = 0;  // xAvgCharWidth
    int boxWidth = 0;  // head xMax - xMin
    int underlineCentre = 0;  // above the baseline, negative below
    int underlineThickness = 0;
    int strikeOutTop = 0;  // above the baseline
    int strikeOutThickness = 0;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;  // FF_ROMAN, FF_SWISS, FF_MODERN from the face
};

FaceUnits ReadFaceUnits(FT_Face face);

// A font size in device pixels: the em in y (integer, as hinting uses it),
// the em in x (differs when lfWidth asks for a narrower or wider font), and
// the cell above and below the baseline.
struct CellSize {
    int emY = 0;
    double emX = 0;
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
};

// Ems beyond this are clamped: glyph bitmaps are cached, and documents ask
// for absurd sizes (a missing RTF size reads as 50000 points).
constexpr int kMaxEmPixels = 1024;
// The cell height of a LOGFONT height of 0, that of the system font.
constexpr int kDefaultCellHeight = 16;

// `height` and `width` are the LOGFONT's lfHeight and lfWidth already scaled
// to device pixels (sign kept).
CellSize ResolveCell(const FaceUnits& units, int height, int width);

// The line metrics GDI draws underline and strike-out with, device pixels:
// the top of the line below the baseline (negative above) and its thickness.
struct LineBand {
    int top = 0;
    int thickness = 1;
};
LineBand UnderlineBand(const FaceUnits& units, int emY);
LineBand StrikeOutBand(const FaceUnits& units, int emY);

// TEXTMETRIC tmPitchAndFamily bits. The fixed-pitch bit is set for
// variable-pitch fonts: GDI's meaning is inverted.
constexpr BYTE kTmpfFixedPitch = 0x01;
constexpr BYTE kTmpfVector = 0x02;
constexpr BYTE kTmpfTrueType = 0x04;

struct Simulation {
    bool bold = false;
    bool italic = false;
    bool symbol = false;
};
TEXTMETRIC BuildTextMetric(const FaceUnits& units, const CellSize& cell, const LOGFONT& font,
                           const Simulation& simulation);

}  // namespace platform::gdi::text
