// EMF records that create, select and delete pens, brushes, fonts and
// palettes.
#include <algorithm>
#include <vector>

#include "gdi/metafile/Metafiles.h"
#include "gdi/metafile/EmfRecord.h"
#include "gdi/metafile/RecordDib.h"
#include "gdi/metafile/TextEncoding.h"

namespace platform::gdi::metafile {
namespace {

constexpr DWORD PS_USERSTYLE = 7;

bool IsPlainBrushStyle(UINT style) { return style == BS_SOLID || style == BS_NULL || style == BS_HATCHED; }

// (index, style, width x, width y, colour).
BOOL CreatePenRecord(const EmfRecord& r) {
    if (!r.Has(28)) return FALSE;
    LOGPEN pen{r.Dword(12), r.Point(16), r.Dword(24) & 0x03FFFFFF};
    return StoreEmfObject(r, r.Dword(8), CreatePenIndirect(&pen));
}

// (index, bitmap offset and size, bits offset and size, style, width,
// brush style, colour, hatch, style entries, entries).
BOOL ExtCreatePenRecord(const EmfRecord& r) {
    if (!r.Has(52)) return FALSE;
    const DWORD style = r.Dword(28);
    LOGBRUSH brush{r.Dword(36), r.Dword(40) & 0x03FFFFFF, r.Dword(44)};
    RecordDib dib(r.view, r.Dword(12), r.Dword(16), r.Dword(20), r.Dword(24), brush.lbHatch);
    if (!IsPlainBrushStyle(brush.lbStyle)) {
        // A pattern pen is drawn with its bitmap when it has a valid one,
        // otherwise in its colour.
        if (dib.IsValid()) {
            brush.lbStyle = BS_DIBPATTERNPT;
            brush.lbHatch = reinterpret_cast<uintptr_t>(dib.PackedDib());
        } else {
            brush = {BS_SOLID, brush.lbColor, 0};
        }
    }
    std::vector<DWORD> entries;
    const uint64_t count = r.Dword(48);
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && count && r.view.Has(52, count * 4))
        for (size_t i = 0; i < count; ++i) entries.push_back(r.Dword(52 + 4 * i));
    HPEN pen = ExtCreatePen(style, r.Dword(32), &brush, DWORD(entries.size()), entries.empty() ? nullptr : entries.data());
    return StoreEmfObject(r, r.Dword(8), pen);
}

// (index, style, colour, hatch).
BOOL CreateBrushRecord(const EmfRecord& r) {
    if (!r.Has(24)) return FALSE;
    LOGBRUSH brush{r.Dword(12), r.Dword(16) & 0x03FFFFFF, r.Dword(20)};
    // Pattern styles name a bitmap this record cannot carry.
    if (!IsPlainBrushStyle(brush.lbStyle)) brush = {BS_SOLID, brush.lbColor, 0};
    return StoreEmfObject(r, r.Dword(8), CreateBrushIndirect(&brush));
}

// (index, usage, bitmap offset and size, bits offset and size).
BOOL CreateDibBrushRecord(const EmfRecord& r) {
    if (!r.Has(32)) return FALSE;
    const UINT usage = r.Dword(12);
    RecordDib dib(r.view, r.Dword(16), r.Dword(20), r.Dword(24), r.Dword(28), usage);
    if (!dib.IsValid()) return FALSE;
    return StoreEmfObject(r, r.Dword(8), CreateDIBPatternBrushPt(dib.PackedDib(), usage));
}

// (index, version, count, entries).
BOOL CreatePaletteRecord(const EmfRecord& r) {
    if (!r.Has(16)) return FALSE;
    const size_t count = r.view.U16(14);
    if (count == 0 || !r.view.Has(16, uint64_t(count) * 4)) return FALSE;
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(count);
    std::copy_n(r.view.Data() + 16, count * 4, reinterpret_cast<uint8_t*>(palette->palPalEntry));
    return StoreEmfObject(r, r.Dword(8), CreatePalette(palette));
}

// (index, LOGFONTW: five longs, eight bytes, a face of 32 UTF-16 units).
// The face may be cut short by the record; the rest of an extended
// LOGFONT is not needed.
BOOL CreateFontRecord(const EmfRecord& r) {
    constexpr size_t kFaceOffset = 40;
    if (!r.Has(kFaceOffset)) return FALSE;
    LOGFONT font{};
    font.lfHeight = r.Long(12);
    font.lfWidth = r.Long(16);
    font.lfEscapement = r.Long(20);
    font.lfOrientation = r.Long(24);
    font.lfWeight = r.Long(28);
    const uint8_t* bytes = r.view.Data() + 32;
    font.lfItalic = bytes[0];
    font.lfUnderline = bytes[1];
    font.lfStrikeOut = bytes[2];
    font.lfCharSet = bytes[3];
    font.lfOutPrecision = bytes[4];
    font.lfClipPrecision = bytes[5];
    font.lfQuality = bytes[6];
    font.lfPitchAndFamily = bytes[7];
    const size_t units = std::min<size_t>(LF_FACESIZE - 1, (r.view.Size() - kFaceOffset) / 2);
    for (size_t i = 0; i < units; ++i) {
        const uint16_t unit = r.view.U16(kFaceOffset + 2 * i);
        if (!unit) break;
        font.lfFaceName[i] = ToWindows1252(unit);
    }
    return StoreEmfObject(r, r.Dword(8), CreateFontIndirect(&font));
}

BOOL SelectRecord(const EmfRecord& r) {
    if (!r.Has(12)) return FALSE;
    HGDIOBJ object = EmfObject(r, r.Dword(8));
    if (r.type == EMR_SELECTPALETTE) return object && SelectPalette(r.dc, object, FALSE) != nullptr;
    return SelectRecordObject(r.dc, object);
}

BOOL DeleteRecord(const EmfRecord& r) {
    if (!r.Has(12)) return FALSE;
    const DWORD index = r.Dword(8);
    if (!r.table || index == 0 || index >= r.handles || !r.table->objectHandle[index]) return FALSE;
    DeleteRecordObject(r.table, r.table->objectHandle[index]);
    r.table->objectHandle[index] = nullptr;
    return TRUE;
}

}  // namespace

std::optional<BOOL> PlayEmfObjectRecord(const EmfRecord& r) {
    switch (r.type) {
        case EMR_CREATEPEN: return CreatePenRecord(r);
        case EMR_EXTCREATEPEN: return ExtCreatePenRecord(r);
        case EMR_CREATEBRUSHINDIRECT: return CreateBrushRecord(r);
        case EMR_CREATEDIBPATTERNBRUSHPT:
        case EMR_CREATEMONOBRUSH: return CreateDibBrushRecord(r);
        case EMR_CREATEPALETTE: return CreatePaletteRecord(r);
        case EMR_EXTCREATEFONTINDIRECTW: return CreateFontRecord(r);
        case EMR_SELECTOBJECT:
        case EMR_SELECTPALETTE: return SelectRecord(r);
        case EMR_DELETEOBJECT: return DeleteRecord(r);
        case EMR_REALIZEPALETTE: return RealizePalette(r.dc) != GDI_ERROR;
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
