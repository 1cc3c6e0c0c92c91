// EnumFontFamiliesEx over the faces face matching answers to.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/text/FaceUnits.h"
#include "gdi/text/FontMatch.h"
#include "gdi/text/SymbolFaces.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace platform::gdi::text {
namespace {

struct CodePageCharset {
    int bit;  // of the OS/2 table's ulCodePageRange1
    BYTE charset;
};

// The character sets GDI derives from the code pages a face claims.
constexpr CodePageCharset kCodePageCharsets[] = {
    {0, ANSI_CHARSET},      {1, EASTEUROPE_CHARSET}, {2, RUSSIAN_CHARSET},      {3, GREEK_CHARSET},
    {4, TURKISH_CHARSET},   {5, HEBREW_CHARSET},     {6, ARABIC_CHARSET},       {7, BALTIC_CHARSET},
    {8, VIETNAMESE_CHARSET}, {16, THAI_CHARSET},     {17, SHIFTJIS_CHARSET},    {18, GB2312_CHARSET},
    {19, HANGUL_CHARSET},   {20, CHINESEBIG5_CHARSET}, {21, JOHAB_CHARSET},     {31, SYMBOL_CHARSET},
};

// A face without code-page claims covers the ANSI set when it has Unicode
// characters; a face holding symbol codes covers the symbol set.
std::vector<BYTE> CharsetsOf(FT_Face face) {
    std::vector<BYTE> charsets;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 1)
        for (const CodePageCharset& entry : kCodePageCharsets)
            if (os2->ulCodePageRange1 & (FT_ULong(1) << entry.bit)) charsets.push_back(entry.charset);
    const bool symbol = SymbolCmapOf(face) != SymbolCmap::None;
    if (charsets.empty() && !symbol && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        charsets.push_back(ANSI_CHARSET);
    if (symbol && (charsets.empty() || charsets.back() != SYMBOL_CHARSET)) charsets.push_back(SYMBOL_CHARSET);
    return charsets;
}

// Outline files whose glyphs are TrueType outlines; others (CFF) are
// enumerated without the TrueType flag.
DWORD FontTypeOf(FT_Face face) {
    FT_ULong length = 0;
    const bool trueType = FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0;
    return trueType ? TRUETYPE_FONTTYPE : 0;
}

BYTE PitchAndFamilyOf(const FaceUnits& units) {
    return BYTE(units.family | (units.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH));
}

struct Enumerated {
    LOGFONT font{};
    TEXTMETRIC metrics{};
    DWORD fontType = 0;
    std::vector<BYTE> charsets;
};

Enumerated Describe(FT_Face face, const std::string& faceName) {
    Enumerated entry;
    const FaceUnits units = ReadFaceUnits(face);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool bold = os2 && os2->version != 0xFFFF ? os2->usWeightClass >= FW_SEMIBOLD
                                                     : (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    LOGFONT& font = entry.font;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    font.lfPitchAndFamily = PitchAndFamilyOf(units);
    std::strncpy(font.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
    entry.metrics = BuildTextMetric(units, ResolveCell(units, 0, 0), font, Simulation{});
    font.lfHeight = entry.metrics.tmHeight;
    font.lfWidth = entry.metrics.tmAveCharWidth;
    entry.fontType = FontTypeOf(face);
    entry.charsets = CharsetsOf(face);
    return entry;
}

// Calls back for each character set of the style that `wanted` accepts;
// false once the callback asked to stop.
bool EnumerateStyle(const InstalledStyle& style, BYTE wanted, FONTENUMPROC callback, LPARAM data, int& last) {
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, style.path.c_str(), style.index, &face) != 0) return true;
    Enumerated entry = Describe(face, style.face);
    FT_Done_Face(face);
    for (BYTE charset : entry.charsets) {
        if (wanted != DEFAULT_CHARSET && charset != wanted) continue;
        entry.font.lfCharSet = charset;
        entry.metrics.tmCharSet = charset;
        last = callback(&entry.font, &entry.metrics, entry.fontType, data);
        if (last == 0) return false;
    }
    return true;
}

}  // namespace
}  // namespace platform::gdi::text

int EnumFontFamiliesEx(HDC dc, const LOGFONT* font, FONTENUMPROC callback, LPARAM data, DWORD /*flags*/) {
    using namespace platform::gdi::text;
    if (!platform::gdi::TextStateOf(dc) || !font || !callback) return 0;
    const std::string faceName(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    int last = 1;
    for (const InstalledStyle& style : InstalledStyles(faceName))
        if (!EnumerateStyle(style, font->lfCharSet, callback, data, last)) break;
    return last;
}
