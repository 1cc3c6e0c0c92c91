// Font objects, metrics, extents and the text attributes of a DC.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "gdi/Objects.h"
#include "gdi/text/TextFrame.h"
#include "gdi/text/TextRun.h"

using platform::gdi::FontFace;
using namespace platform::gdi::text;

namespace platform::gdi {
namespace {

LOGFONT StockLogFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    // The struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer name
    // is cut and still ends in a terminator.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

HFONT MakeStockFont(const LOGFONT& font) {
    FontFace* face = CreateFontFace(font);
    if (!face) return nullptr;
    HFONT handle = NewFontObject(face, font);
    if (handle) handle->stock = true;
    return handle;
}

}  // namespace

// The stand-ins of the Windows raster fonts: the system font's bold 16-pixel
// cell, the 8-point dialog fonts.
HFONT StockFont(int index) {
    // Each font is made on the first request for its index and the same handle is returned from
    // then on. The static keeps a null result as well, so a failed creation is not repeated.
    switch (index) {
    case SYSTEM_FONT: {
        static HFONT font = MakeStockFont(StockLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
        return font;
    }
    case ANSI_VAR_FONT: {
        static HFONT font = MakeStockFont(StockLogFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
        return font;
    }
    case DEFAULT_GUI_FONT: {
        // A negative lfHeight asks for a character height, which leaves out the internal leading;
        // the positive heights above ask for the whole cell.
        static HFONT font = MakeStockFont(StockLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
        return font;
    }
    default: return nullptr;
    }
}

}  // namespace platform::gdi

namespace {

// Glyphs are looked up by byte value from 0 to 255, while a plain char may be signed and turn
// codes above 127 negative.
const uint8_t* Bytes(LPCSTR text) { return reinterpret_cast<const uint8_t*>(text); }

// Cumulative logical extents of the first `count` characters.
std::vector<int> LogicalExtents(const DcFont& dcFont, LPCSTR text, int count) {
    const std::vector<int> advances = Advances(dcFont, Bytes(text), count);
    std::vector<int> extents(advances.size());
    int device = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        device += advances[i];
        // The running device total is converted, not each advance, so rounding errors do not pile
        // up. With advances 10, 10, 10 at scale 1.5 the extents are 7, 13 and 20; converting each
        // advance first would end at 21.
        extents[i] = LogicalLength(device, dcFont.scaleX);
    }
    return extents;
}

LONG LogicalHeight(const DcFont& dcFont) { return LogicalLength(dcFont.font.Metrics().tmHeight, dcFont.scaleY); }

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    FontFace* face = platform::gdi::CreateFontFace(*font);
    if (!face) return nullptr;
    HFONT handle = platform::gdi::NewFontObject(face, *font);
    // Without a font object to hold it, the face made above would leak, so it is freed here.
    if (!handle) platform::gdi::DeleteFontFace(face);
    return handle;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
    // The values are matched to LOGFONT's members by position, so their order must follow the
    // struct. The BYTE casts keep the low eight bits and are needed because braces refuse a
    // narrowing conversion.
    LOGFONT font{height,
                 width,
                 escapement,
                 orientation,
                 weight,
                 BYTE(italic),
                 BYTE(underline),
                 BYTE(strikeOut),
                 BYTE(charSet),
                 BYTE(outPrecision),
                 BYTE(clipPrecision),
                 BYTE(quality),
                 BYTE(pitchAndFamily),
                 {}};
    // The name was zeroed above, so it stays terminated after the copy, and a null faceName leaves
    // it empty.
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// The font's metrics are in device pixels for the DC's scale, while callers expect logical units.
// The work is done on a copy, because the sized font keeps its own metrics for drawing.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    const auto dcFont = FontOfDc(dc);
    if (!dcFont || !metrics) return FALSE;
    TEXTMETRIC tm = dcFont->font.Metrics();
    // Vertical lengths go by scaleY and horizontal ones by scaleX, as the two may differ: a
    // tmHeight of 24 at scaleY 1.5 is reported as 16. Members that are not lengths, such as the
    // break character, must stay out of both lists.
    for (LONG* vertical : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
        *vertical = LogicalLength(*vertical, dcFont->scaleY);
    for (LONG* horizontal : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *horizontal = LogicalLength(*horizontal, dcFont->scaleX);
    *metrics = tm;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
    // With a null fit the maxExtent of 0 is never read, so it limits nothing.
    return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size) {
    const auto dcFont = FontOfDc(dc);
    // A null text is accepted when count is 0; the width is then 0 and the height still that of
    // the font.
    if (!dcFont || count < 0 || (count > 0 && !text)) return FALSE;
    const std::vector<int> extents = LogicalExtents(*dcFont, text, count);
    if (fit) {
        // Counts the characters that end at or before maxExtent: extents 7, 13, 20 with a
        // maxExtent of 13 give a fit of 2.
        const auto beyond = std::upper_bound(extents.begin(), extents.end(), maxExtent);
        *fit = INT(beyond - extents.begin());
    }
    // All count extents are written, including those beyond maxExtent, so dx needs room for count
    // entries whatever fit says.
    if (dx) std::copy(extents.begin(), extents.end(), dx);
    // Extents are those of the unturned string, except that GM_ADVANCED
    // reports the box on its side when the glyphs stand a quarter turn from
    // the baseline.
    if (size) {
        *size = SIZE{extents.empty() ? 0 : extents.back(), LogicalHeight(*dcFont)};
        if (ExtentsOnTheirSide(dc, dcFont->face.LogFont())) std::swap(size->cx, size->cy);
    }
    return TRUE;
}

BOOL SetTextJustification(HDC dc, int extra, int breaks) {
    platform::gdi::TextState* state = platform::gdi::TextStateOf(dc);
    if (!state) return FALSE;
    // Both values are stored as given, in logical units, and Advances shares them out when text is
    // measured or drawn. A break count of zero or less clears both, which turns justification off.
    state->justificationExtra = breaks > 0 ? extra : 0;
    state->justificationBreaks = std::max(breaks, 0);
    return TRUE;
}

int SetTextCharacterExtra(HDC dc, int extra) {
    platform::gdi::TextState* state = platform::gdi::TextStateOf(dc);
    if (!state) return int(0x80000000);  // GDI's failure value
    // The extra stays in logical units; Advances converts it with the scale in force at the time
    // of each call.
    return std::exchange(state->characterExtra, extra);
}

// The face name of the DC's font: the LOGFONT's own name when a compatible
// family stands in for it, the family's name otherwise. With a null buffer,
// the length the name needs, terminator included.
int GetTextFace(HDC dc, int count, LPSTR faceName) {
    const auto dcFont = FontOfDc(dc);
    if (!dcFont) return 0;
    const std::string& name = dcFont->face.FaceName();
    // The null buffer is tested before count, so a caller asking for the length may pass any
    // count.
    if (!faceName) return int(name.size()) + 1;
    if (count <= 0) return 0;
    // One place is held back for the terminator: for "Symbol" and a count of 5, "Symb" is copied
    // and 5 returned.
    const size_t copied = std::min(name.size(), size_t(count - 1));
    std::memcpy(faceName, name.data(), copied);
    faceName[copied] = '\0';
    return int(copied) + 1;
}
