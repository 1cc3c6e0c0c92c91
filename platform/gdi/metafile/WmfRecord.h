// One WMF record being played, and the record families that play them.
// Parameters are 16-bit words after the 6-byte record header; most records
// store their coordinates last-to-first, as the GDI call's arguments were
// pushed.
#pragma once

#include <optional>

#include "gdi/metafile/RecordTypes.h"
#include "gdi/metafile/RecordView.h"

namespace platform::gdi::metafile {

struct WmfRecord {
    HDC dc;
    HANDLETABLE* table;
    UINT objects;
    RecordView view;  // the whole record, rdSize words
    WORD function;

    bool HasWords(uint64_t count) const { return view.Has(6, count * 2); }
    size_t Words() const { return (view.Size() - 6) / 2; }
    size_t Offset(size_t word) const { return 6 + 2 * word; }
    int16_t Int(size_t word) const { return view.I16(Offset(word)); }
    WORD Word(size_t word) const { return view.U16(Offset(word)); }
    DWORD Dword(size_t word) const { return view.U32(Offset(word)); }
};

// Each family returns nothing for a record that is not its own.
std::optional<BOOL> PlayWmfStateRecord(const WmfRecord& record);
std::optional<BOOL> PlayWmfShapeRecord(const WmfRecord& record);
std::optional<BOOL> PlayWmfObjectRecord(const WmfRecord& record);
std::optional<BOOL> PlayWmfBitmapRecord(const WmfRecord& record);
std::optional<BOOL> PlayWmfTextRecord(const WmfRecord& record);

// The table slot of the record's object index, or null when out of range.
HGDIOBJ* WmfObjectSlot(const WmfRecord& record, size_t index);
// Puts a newly created object in the first free slot; with no free slot
// (or no object) the creation fails and the object is deleted.
BOOL StoreWmfObject(const WmfRecord& record, HGDIOBJ object);

}  // namespace platform::gdi::metafile
