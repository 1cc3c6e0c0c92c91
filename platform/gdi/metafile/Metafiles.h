// The metafile objects behind HMETAFILE and HENHMETAFILE, and the record
// walks that every reader of them shares. A metafile keeps its own copy of
// the bytes; the walks check each record's size before handing it out, and
// a record that lies about its size ends the walk.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/metafile/RecordTypes.h"
#include "gdi/metafile/RecordView.h"

// The 18-byte header and the records, exactly mtSize words.
struct HMETAFILE__ {
    std::vector<uint8_t> bytes;
};

// The records from EMR_HEADER on, exactly nBytes bytes.
struct HENHMETAFILE__ {
    std::vector<uint8_t> bytes;
};

namespace platform::gdi::metafile {

constexpr size_t kMetaHeaderBytes = sizeof(METAHEADER);
constexpr size_t kWmfRecordHeaderBytes = 6;  // rdSize, rdFunction
constexpr size_t kEmfMinimumHeaderBytes = 88;  // up to szlMillimeters
constexpr size_t kEmfRecordHeaderBytes = 8;    // iType, nSize

// Handles are checked against the live set so that a stale or foreign
// handle is refused instead of followed.
HMETAFILE RegisterMetaFile(HMETAFILE__* metafile);
HENHMETAFILE RegisterEnhMetaFile(HENHMETAFILE__* metafile);
HMETAFILE__* FindMetaFile(HMETAFILE handle);
HENHMETAFILE__* FindEnhMetaFile(HENHMETAFILE handle);
bool UnregisterMetaFile(HMETAFILE handle);
bool UnregisterEnhMetaFile(HENHMETAFILE handle);

// Calls visit(RecordView whole record) for each record in order, up to and
// including META_EOF. Returns false when visit returned false.
template <typename Visit>
bool WalkWmfRecords(const std::vector<uint8_t>& bytes, Visit&& visit) {
    const uint64_t end = bytes.size();
    uint64_t offset = kMetaHeaderBytes;
    while (offset + kWmfRecordHeaderBytes <= end) {
        RecordView header(bytes.data() + offset, size_t(end - offset));
        const uint64_t recordBytes = uint64_t(header.U32(0)) * 2;
        // rdSize counts the record's own header: below 3 words it would
        // not even hold that, and 0 would never advance.
        if (recordBytes < kWmfRecordHeaderBytes || recordBytes > end - offset) return true;
        if (!visit(RecordView(bytes.data() + offset, size_t(recordBytes)))) return false;
        if (header.U16(4) == META_EOF) return true;
        offset += recordBytes;
    }
    return true;
}

// As WalkWmfRecords for EMF: from EMR_HEADER up to and including EMR_EOF.
template <typename Visit>
bool WalkEmfRecords(const std::vector<uint8_t>& bytes, Visit&& visit) {
    const uint64_t end = bytes.size();
    uint64_t offset = 0;
    while (offset + kEmfRecordHeaderBytes <= end) {
        RecordView header(bytes.data() + offset, size_t(end - offset));
        const uint64_t recordBytes = header.U32(4);
        if (recordBytes < kEmfRecordHeaderBytes || recordBytes % 4 != 0 || recordBytes > end - offset)
            return true;
        if (!visit(RecordView(bytes.data() + offset, size_t(recordBytes)))) return false;
        if (header.U32(0) == EMR_EOF) return true;
        offset += recordBytes;
    }
    return true;
}

// The objects that records create, as the HANDLETABLE the enumeration
// callbacks see. Whatever is left in it is deleted with the table. It also
// keeps count of the DC states that records saved: playing saves the DC at
// `baseLevel` first, and a restore record may reach only the states saved
// after that one, never its caller's.
class ObjectTable {
public:
    explicit ObjectTable(size_t count, int baseLevel = 0);
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    HANDLETABLE* Table() { return reinterpret_cast<HANDLETABLE*>(m_slots.data()); }
    UINT Count() const { return UINT(m_count); }

    // The table behind `table`, or null for one this player did not make.
    static ObjectTable* Find(const HANDLETABLE* table);
    // An object deleted while still selected: kept until the DC lets go.
    void DeleteLater(HGDIOBJ object) { m_retired.push_back(object); }

    void NoteSave() { ++m_recordSaves; }
    // Whether RestoreDC(savedDc) stays among the records' own states; when
    // it does, they are counted as restored.
    bool NoteRestore(int savedDc);

private:
    std::vector<HGDIOBJ> m_slots;
    size_t m_count;
    std::vector<HGDIOBJ> m_retired;
    int m_baseLevel;
    int m_recordSaves = 0;
};

// A delete record. Metafiles often delete a pen or brush that is still
// selected (or held by a state they saved); it stays usable as on Win32
// and is deleted when playing ends.
void DeleteRecordObject(HANDLETABLE* table, HGDIOBJ object);
// Selects a pen, brush, font, palette or (as the clip) region.
BOOL SelectRecordObject(HDC dc, HGDIOBJ object);

}  // namespace platform::gdi::metafile
