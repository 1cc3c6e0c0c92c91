// One EMF record being played, and the record families that play them.
// Offsets are bytes from the start of the record (parameters start at 8).
#pragma once

#include <optional>

#include "gdi/metafile/EmfPlayback.h"
#include "gdi/metafile/RecordTypes.h"
#include "gdi/metafile/RecordView.h"

namespace platform::gdi::metafile {

struct EmfRecord {
    HDC dc;
    HANDLETABLE* table;
    UINT handles;
    RecordView view;          // the whole record, nSize bytes
    DWORD type;
    EmfPlayback* playback;    // null when played outside an enumeration

    bool Has(uint64_t bytes) const { return view.Size() >= bytes; }
    int32_t Long(size_t offset) const { return view.I32(offset); }
    DWORD Dword(size_t offset) const { return view.U32(offset); }
    POINT Point(size_t offset) const { return {Long(offset), Long(offset + 4)}; }
    RECT Rect(size_t offset) const { return {Long(offset), Long(offset + 4), Long(offset + 8), Long(offset + 12)}; }
};

std::optional<BOOL> PlayEmfStateRecord(const EmfRecord& record);
std::optional<BOOL> PlayEmfMappingRecord(const EmfRecord& record);
std::optional<BOOL> PlayEmfShapeRecord(const EmfRecord& record);
std::optional<BOOL> PlayEmfObjectRecord(const EmfRecord& record);
std::optional<BOOL> PlayEmfBitmapRecord(const EmfRecord& record);
std::optional<BOOL> PlayEmfTextRecord(const EmfRecord& record);

// The object an index names: a stock object (ENHMETA_STOCK_OBJECT | n) or
// an entry of the handle table; null when it names nothing.
HGDIOBJ EmfObject(const EmfRecord& record, DWORD index);
// Puts a created object at `index` (1 to handles - 1; 0 is the metafile's
// own), deleting whatever was there. Fails, deleting the object, when the
// index is outside the table.
BOOL StoreEmfObject(const EmfRecord& record, DWORD index, HGDIOBJ object);
// A region from the RGNDATA at `offset` (`bytes` long); each rectangle is
// first mapped through `transform`. Null when the data does not fit.
HRGN ReadEmfRegion(const EmfRecord& record, size_t offset, uint64_t bytes, const Affine& transform);

}  // namespace platform::gdi::metafile
