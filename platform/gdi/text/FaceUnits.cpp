#include "gdi/text/FaceUnits.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi::text {
namespace {

// Rounds a value in font units at `em` pixels to the nearest pixel.
int Scaled(long value, double em, int unitsPerEm) { return int(std::lround(double(value) * em / unitsPerEm)); }

BYTE FamilyOf(const TT_OS2* os2, bool fixedPitch) {
    if (fixedPitch) return FF_MODERN;
    if (!os2 || os2->panose[0] != 2) return FF_DONTCARE;  // not Latin text
    const BYTE serifStyle = os2->panose[1];
    return serifStyle >= 11 && serifStyle <= 13 ? FF_SWISS : FF_ROMAN;  // the sans-serif styles
}

// The average width as the first OS/2 version defines it: the advances of
// the lower-case letters and the space, weighted by their frequency in
// English text. The faces GDI documents use carry this value; the
// metric-compatible files carry the later all-glyph average instead, which
// differs although every advance is the same. -1 when a letter is missing.
int WeightedAverageWidth(FT_Face face) {
    static constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                               56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    constexpr int kSpaceWeight = 166;
    long total = 0;
    for (int i = -1; i < 26; ++i) {
        const FT_UInt glyph = FT_Get_Char_Index(face, i < 0 ? ' ' : 'a' + i);
        FT_Fixed advance = 0;
        if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return -1;
        total += advance * (i < 0 ? kSpaceWeight : kLetterWeights[i]);
    }
    return int(total / 1000);
}

void ReadOs2(const TT_OS2* os2, FaceUnits& units) {
    units.winAscent = os2->usWinAscent;
    units.winDescent = os2->usWinDescent;
    units.averageWidth = os2->xAvgCharWidth;
    units.strikeOutTop = os2->yStrikeoutPosition;
    units.strikeOutThickness = os2->yStrikeoutSize;
}

// Fonts without OS/2 metrics: the generic ones, a strike-out at a third of
// the ascent, the average width of a lower-case letter roughly half an em.
void ReadGeneric(FT_Face face, FaceUnits& units) {
    units.winAscent = face->ascender;
    units.winDescent = -face->descender;
    units.averageWidth = face->units_per_EM / 2;
    units.strikeOutTop = face->ascender / 3;
    units.strikeOutThickness = face->underline_thickness;
}

}  // namespace

FaceUnits ReadFaceUnits(FT_Face face) {
    FaceUnits units;
    units.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) ReadOs2(os2, units);
    else ReadGeneric(face, units);
    if (units.winAscent + units.winDescent <= 0) units.winAscent = units.unitsPerEm;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    units.hheaAscent = hhea ? hhea->Ascender : face->ascender;
    units.hheaDescent = hhea ? hhea->Descender : face->descender;
    units.lineGap = hhea ? hhea->Line_Gap : 0;
    units.boxWidth = int(face->bbox.xMax - face->bbox.xMin);
    units.underlineCentre = face->underline_position;  // FreeType gives the centre of the stem
    units.underlineThickness = face->underline_thickness;
    if (const int weighted = WeightedAverageWidth(face); weighted > 0) units.averageWidth = weighted;
    units.fixedPitch = FT_IS_FIXED_WIDTH(face);
    units.family = FamilyOf(os2, units.fixedPitch);
    return units;
}

CellSize ResolveCell(const FaceUnits& units, int height, int width) {
    const int cellUnits = units.winAscent + units.winDescent;
    if (height == 0) height = kDefaultCellHeight;
    CellSize cell;
    if (height < 0) {
        // The em is given: ascent and descent round on their own, so the cell
        // may be one pixel off their exact sum, as GDI's is.
        cell.emY = std::min(-height, kMaxEmPixels);
        cell.ascent = Scaled(units.winAscent, cell.emY, units.unitsPerEm);
        cell.descent = Scaled(units.winDescent, cell.emY, units.unitsPerEm);
    } else {
        // The cell is given and kept exactly; the em follows from it.
        const int cellHeight = std::min(height, kMaxEmPixels);
        cell.emY = std::max(1, int(std::lround(double(cellHeight) * units.unitsPerEm / cellUnits)));
        cell.ascent = int(std::lround(double(units.winAscent) * cellHeight / cellUnits));
        cell.descent = cellHeight - cell.ascent;
    }
    const int naturalWidth = std::max(1, Scaled(units.averageWidth, cell.emY, units.unitsPerEm));
    const int askedWidth = std::min(std::abs(width), kMaxEmPixels);
    cell.emX = askedWidth ? double(cell.emY) * askedWidth / naturalWidth : cell.emY;
    cell.averageWidth = askedWidth ? askedWidth : naturalWidth;
    return cell;
}

LineBand UnderlineBand(const FaceUnits& units, int emY) {
    LineBand band;
    band.thickness = std::max(1, Scaled(units.underlineThickness, emY, units.unitsPerEm));
    band.top = -Scaled(units.underlineCentre, emY, units.unitsPerEm) - band.thickness / 2;
    return band;
}

LineBand StrikeOutBand(const FaceUnits& units, int emY) {
    LineBand band;
    band.thickness = std::max(1, Scaled(units.strikeOutThickness, emY, units.unitsPerEm));
    band.top = -Scaled(units.strikeOutTop, emY, units.unitsPerEm);
    return band;
}

TEXTMETRIC BuildTextMetric(const FaceUnits& units, const CellSize& cell, const LOGFONT& font,
                           const Simulation& simulation) {
    TEXTMETRIC tm{};
    tm.tmAscent = cell.ascent;
    tm.tmDescent = cell.descent;
    tm.tmHeight = cell.ascent + cell.descent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - cell.emY);
    // The part of the line gap not already inside the Windows cell.
    const int hheaCell = units.hheaAscent - units.hheaDescent;
    const int gap = units.lineGap - ((units.winAscent + units.winDescent) - hheaCell);
    tm.tmExternalLeading = std::max(0, Scaled(gap, cell.emY, units.unitsPerEm));
    tm.tmAveCharWidth = cell.averageWidth;
    tm.tmMaxCharWidth = Scaled(units.boxWidth, cell.emX, units.unitsPerEm) + (simulation.bold ? 1 : 0);
    tm.tmWeight = font.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = BYTE(units.family | kTmpfVector | kTmpfTrueType | (units.fixedPitch ? 0 : kTmpfFixedPitch));
    tm.tmCharSet = simulation.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    return tm;
}

}  // namespace platform::gdi::text
