// PlayEnhMetaFileRecord: one EMF record onto a DC, and the object table
// and region helpers the record families share.
#include <algorithm>
#include <cmath>

#include "gdi/metafile/EmfRecord.h"

using namespace platform::gdi::metafile;

namespace platform::gdi::metafile {

HGDIOBJ EmfObject(const EmfRecord& r, DWORD index) {
    if (index & ENHMETA_STOCK_OBJECT) return GetStockObject(int(index & ~ENHMETA_STOCK_OBJECT));
    if (!r.table || index == 0 || index >= r.handles) return nullptr;
    return r.table->objectHandle[index];
}

BOOL StoreEmfObject(const EmfRecord& r, DWORD index, HGDIOBJ object) {
    if (!object) return FALSE;
    if (!r.table || index == 0 || index >= r.handles) {
        DeleteObject(object);
        return FALSE;
    }
    HGDIOBJ& slot = r.table->objectHandle[index];
    DeleteRecordObject(r.table, slot);
    slot = object;
    return TRUE;
}

// RGNDATA: a 32-byte header (size, type, count, bytes, bounds) and then
// `count` rectangles.
HRGN ReadEmfRegion(const EmfRecord& r, size_t offset, uint64_t bytes, const Affine& transform) {
    constexpr uint64_t kHeaderBytes = 32;
    if (bytes < kHeaderBytes || !r.view.Has(offset, bytes)) return nullptr;
    const uint64_t count = r.Dword(offset + 8);
    if (count > (bytes - kHeaderBytes) / 16) return nullptr;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return nullptr;
    auto toInt = [](double v) { return int(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
    for (uint64_t i = 0; i < count; ++i) {
        const RECT rect = r.Rect(size_t(offset + kHeaderBytes + i * 16));
        const double x1 = transform.X(rect.left, rect.top), y1 = transform.Y(rect.left, rect.top);
        const double x2 = transform.X(rect.right, rect.bottom), y2 = transform.Y(rect.right, rect.bottom);
        HRGN band = CreateRectRgn(toInt(std::min(x1, x2)), toInt(std::min(y1, y2)), toInt(std::max(x1, x2)),
                                  toInt(std::max(y1, y2)));
        if (!band) continue;
        CombineRgn(region, region, band, RGN_OR);
        DeleteObject(band);
    }
    return region;
}

}  // namespace platform::gdi::metafile

// The record's own nSize is its extent: a filter's patched copy is exactly
// that long, so nothing past it may be read.
BOOL PlayEnhMetaFileRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles) {
    if (!record || record->nSize < kEmfRecordHeaderBytes || record->nSize % 4 != 0) return FALSE;
    const EmfRecord emf{dc,          table, handles, RecordView(reinterpret_cast<const uint8_t*>(record), record->nSize),
                        record->iType, EmfPlayback::Find(table)};
    switch (emf.type) {
        case EMR_HEADER:
        case EMR_EOF:
        case EMR_GDICOMMENT: return TRUE;
        default: break;
    }
    if (!dc) return FALSE;
    for (auto family : {PlayEmfMappingRecord, PlayEmfStateRecord, PlayEmfShapeRecord, PlayEmfObjectRecord,
                        PlayEmfBitmapRecord, PlayEmfTextRecord}) {
        if (std::optional<BOOL> result = family(emf)) return *result;
    }
    return TRUE;  // records this player does not know are skipped
}
