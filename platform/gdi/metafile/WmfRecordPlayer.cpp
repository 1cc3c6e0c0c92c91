// PlayMetaFileRecord: one WMF record onto a DC.
#include "gdi/metafile/WmfRecord.h"

using namespace platform::gdi::metafile;

namespace platform::gdi::metafile {

HGDIOBJ* WmfObjectSlot(const WmfRecord& record, size_t index) {
    if (!record.table || index >= record.objects) return nullptr;
    return &record.table->objectHandle[index];
}

BOOL StoreWmfObject(const WmfRecord& record, HGDIOBJ object) {
    if (!object) return FALSE;
    for (size_t i = 0; i < record.objects; ++i) {
        HGDIOBJ* slot = WmfObjectSlot(record, i);
        if (!*slot) {
            *slot = object;
            return TRUE;
        }
    }
    DeleteObject(object);
    return FALSE;
}

}  // namespace platform::gdi::metafile

// The record's own rdSize is its extent: a filter's patched copy is exactly
// that long, so nothing past it may be read.
BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record, UINT objects) {
    if (!record) return FALSE;
    const uint64_t bytes = uint64_t(record->rdSize) * 2;
    if (bytes < 6 || bytes > SIZE_MAX) return FALSE;
    const WmfRecord wmf{dc, table, objects, RecordView(reinterpret_cast<const uint8_t*>(record), size_t(bytes)),
                        record->rdFunction};
    if (wmf.function == META_EOF || wmf.function == META_ESCAPE) return TRUE;
    if (!dc) return FALSE;
    for (auto family : {PlayWmfStateRecord, PlayWmfShapeRecord, PlayWmfObjectRecord, PlayWmfBitmapRecord,
                        PlayWmfTextRecord}) {
        if (std::optional<BOOL> result = family(wmf)) return *result;
    }
    return TRUE;  // records this player does not know are skipped
}
