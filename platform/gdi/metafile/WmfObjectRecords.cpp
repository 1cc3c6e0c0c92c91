// WMF records that create, select and delete pens, brushes, fonts,
// palettes and regions.
#include <algorithm>
#include <vector>

#include "gdi/metafile/Metafiles.h"
#include "gdi/metafile/RecordDib.h"
#include "gdi/metafile/WmfRecord.h"

namespace platform::gdi::metafile {
namespace {

constexpr size_t kLogFont16Bytes = 18;

// A creation that fails still takes its slot, so that the indices of the
// objects after it keep pointing where the metafile expects: a stock
// object stands in, which deleting leaves alone.
BOOL Store(const WmfRecord& r, HGDIOBJ object, int stockStandIn) {
    return StoreWmfObject(r, object ? object : GetStockObject(stockStandIn));
}

// (style, width x, width y, colour).
BOOL CreatePenRecord(const WmfRecord& r) {
    if (!r.HasWords(5)) return FALSE;
    LOGPEN pen{r.Word(0), {r.Int(1), r.Int(2)}, r.Dword(3) & 0x03FFFFFF};
    return Store(r, CreatePenIndirect(&pen), NULL_PEN);
}

// (style, colour, hatch).
BOOL CreateBrushRecord(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    LOGBRUSH brush{r.Word(0), r.Dword(1) & 0x03FFFFFF, r.Word(3)};
    // Pattern styles name a bitmap handle this record cannot carry.
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED)
        return Store(r, nullptr, NULL_BRUSH);
    return Store(r, CreateBrushIndirect(&brush), NULL_BRUSH);
}

// (style, usage, packed DIB).
BOOL CreateDibBrushRecord(const WmfRecord& r) {
    if (!r.HasWords(2)) return FALSE;
    const UINT usage = r.Word(0) == BS_PATTERN ? DIB_RGB_COLORS : r.Word(1);
    RecordDib dib = RecordDib::Packed(r.view, r.Offset(2), usage);
    HBRUSH brush = dib.IsValid() ? CreateDIBPatternBrushPt(dib.PackedDib(), usage) : nullptr;
    return Store(r, brush, NULL_BRUSH);
}

// LOGFONT16: five 16-bit values, eight bytes, the face name to the end.
BOOL CreateFontRecord(const WmfRecord& r) {
    if (!r.view.Has(6, kLogFont16Bytes)) return FALSE;
    LOGFONT font{};
    font.lfHeight = r.Int(0);
    font.lfWidth = r.Int(1);
    font.lfEscapement = r.Int(2);
    font.lfOrientation = r.Int(3);
    font.lfWeight = r.Int(4);
    const uint8_t* bytes = r.view.Data() + r.Offset(5);
    font.lfItalic = bytes[0];
    font.lfUnderline = bytes[1];
    font.lfStrikeOut = bytes[2];
    font.lfCharSet = bytes[3];
    font.lfOutPrecision = bytes[4];
    font.lfClipPrecision = bytes[5];
    font.lfQuality = bytes[6];
    font.lfPitchAndFamily = bytes[7];
    const size_t faceOffset = 6 + kLogFont16Bytes;
    const size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, r.view.Size() - faceOffset);
    for (size_t i = 0; i < faceBytes && r.view.Data()[faceOffset + i]; ++i)
        font.lfFaceName[i] = char(r.view.Data()[faceOffset + i]);
    return Store(r, CreateFontIndirect(&font), SYSTEM_FONT);
}

// (version, count, entries of red, green, blue, flags).
BOOL CreatePaletteRecord(const WmfRecord& r) {
    if (!r.HasWords(2)) return FALSE;
    const size_t count = r.Word(1);
    if (!r.HasWords(2 + uint64_t(count) * 2)) return FALSE;
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(count);
    std::copy_n(r.view.Data() + r.Offset(2), count * sizeof(PALETTEENTRY),
                reinterpret_cast<uint8_t*>(palette->palPalEntry));
    return Store(r, count ? CreatePalette(palette) : nullptr, DEFAULT_PALETTE);
}

// A region object: a header, the bounding box and scans of
// (count, top, bottom, count / 2 pairs of left and right, count).
HRGN ReadRegion(const WmfRecord& r) {
    constexpr size_t kScansWord = 11;
    if (!r.HasWords(kScansWord)) return nullptr;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return nullptr;
    size_t word = kScansWord;
    for (size_t scan = 0, scans = r.Word(5); scan < scans; ++scan) {
        if (!r.HasWords(word + 3)) break;
        const size_t count = r.Word(word);
        const int top = r.Int(word + 1), bottom = r.Int(word + 2);
        if (!r.HasWords(word + 3 + uint64_t(count) + 1)) break;
        for (size_t i = 0; i + 1 < count; i += 2) {
            HRGN band = CreateRectRgn(r.Int(word + 3 + i), top, r.Int(word + 4 + i), bottom);
            if (!band) continue;
            CombineRgn(region, region, band, RGN_OR);
            DeleteObject(band);
        }
        word += 3 + count + 1;
    }
    return region;
}

BOOL CreateRegionRecord(const WmfRecord& r) {
    HRGN region = ReadRegion(r);
    if (!region) region = CreateRectRgn(0, 0, 0, 0);
    return StoreWmfObject(r, region);
}

HGDIOBJ ObjectAt(const WmfRecord& r, size_t index) {
    HGDIOBJ* slot = WmfObjectSlot(r, index);
    return slot ? *slot : nullptr;
}

BOOL DeleteRecord(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    HGDIOBJ* slot = WmfObjectSlot(r, r.Word(0));
    if (!slot || !*slot) return FALSE;
    DeleteRecordObject(r.table, *slot);
    *slot = nullptr;
    return TRUE;
}

BOOL SelectRecord(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    HGDIOBJ object = ObjectAt(r, r.Word(0));
    if (r.function == META_SELECTCLIPREGION) return SelectClipRgn(r.dc, object) != ERROR;
    if (r.function == META_SELECTPALETTE) return object && SelectPalette(r.dc, object, FALSE) != nullptr;
    return SelectRecordObject(r.dc, object);
}

}  // namespace

std::optional<BOOL> PlayWmfObjectRecord(const WmfRecord& r) {
    switch (r.function) {
        case META_CREATEPENINDIRECT: return CreatePenRecord(r);
        case META_CREATEBRUSHINDIRECT: return CreateBrushRecord(r);
        case META_DIBCREATEPATTERNBRUSH: return CreateDibBrushRecord(r);
        case META_CREATEPATTERNBRUSH: return Store(r, nullptr, NULL_BRUSH);
        case META_CREATEFONTINDIRECT: return CreateFontRecord(r);
        case META_CREATEPALETTE: return CreatePaletteRecord(r);
        case META_CREATEREGION: return CreateRegionRecord(r);
        case META_SELECTOBJECT:
        case META_SELECTPALETTE:
        case META_SELECTCLIPREGION: return SelectRecord(r);
        case META_DELETEOBJECT: return DeleteRecord(r);
        case META_REALIZEPALETTE: return RealizePalette(r.dc) != GDI_ERROR;
        default: return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
