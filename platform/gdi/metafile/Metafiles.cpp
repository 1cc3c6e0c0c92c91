// Live-handle registry, object tables and the saved selection.
#include "gdi/metafile/Metafiles.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace platform::gdi::metafile {
namespace {

// The set holds bare pointers and owns nothing. Lookups compare addresses without following them,
// so a handle whose object is already deleted can still be tested.
template <typename T>
struct LiveSet {
    std::mutex mutex;
    std::unordered_set<T*> live;

    T* Add(T* object) {
        std::lock_guard<std::mutex> lock(mutex);
        live.insert(object);
        return object;
    }
    T* Find(T* object) {
        std::lock_guard<std::mutex> lock(mutex);
        return live.count(object) ? object : nullptr;
    }
    // True for one caller per registration, which lets DeleteMetaFile free the object once even
    // when a handle is deleted twice.
    bool Remove(T* object) {
        std::lock_guard<std::mutex> lock(mutex);
        return live.erase(object) != 0;
    }
};

// Never destroyed: handles may be deleted from static destructors.
LiveSet<HMETAFILE__>& MetaFiles() {
    static auto* set = new LiveSet<HMETAFILE__>;
    return *set;
}

LiveSet<HENHMETAFILE__>& EnhMetaFiles() {
    static auto* set = new LiveSet<HENHMETAFILE__>;
    return *set;
}

}  // namespace

HMETAFILE RegisterMetaFile(HMETAFILE__* metafile) { return MetaFiles().Add(metafile); }
HENHMETAFILE RegisterEnhMetaFile(HENHMETAFILE__* metafile) { return EnhMetaFiles().Add(metafile); }
HMETAFILE__* FindMetaFile(HMETAFILE handle) { return MetaFiles().Find(handle); }
HENHMETAFILE__* FindEnhMetaFile(HENHMETAFILE handle) { return EnhMetaFiles().Find(handle); }
bool UnregisterMetaFile(HMETAFILE handle) { return MetaFiles().Remove(handle); }
bool UnregisterEnhMetaFile(HENHMETAFILE handle) { return EnhMetaFiles().Remove(handle); }

// One map per thread, so it needs no lock, but a table is found only on the thread that
// constructed it.
std::unordered_map<const HANDLETABLE*, ObjectTable*>& Tables() {
    thread_local std::unordered_map<const HANDLETABLE*, ObjectTable*> tables;
    return tables;
}

// At least one slot is allocated so that even an empty table has an address to be keyed by;
// Count() still reports 0. The slots must never be resized, or that key would go stale.
ObjectTable::ObjectTable(size_t count, int baseLevel)
    : m_slots(count ? count : 1, nullptr), m_count(count), m_baseLevel(baseLevel) {
    Tables()[Table()] = this;
}

// Restore the DC before this runs, as EnumMetaFile does: DeleteObject fails on objects still
// selected.
ObjectTable::~ObjectTable() {
    Tables().erase(Table());
    for (HGDIOBJ object : m_slots)
        if (object) DeleteObject(object);
    for (HGDIOBJ object : m_retired) DeleteObject(object);
}

ObjectTable* ObjectTable::Find(const HANDLETABLE* table) {
    auto found = Tables().find(table);
    return found == Tables().end() ? nullptr : found->second;
}

// With base level 3 and two record saves the newest level is 5: -1 means 5 and leaves one save, 4
// leaves none, and 3 or -3 is refused as the caller's own.
bool ObjectTable::NoteRestore(int savedDc) {
    // Levels are 1-based; a negative one counts back from the newest.
    const int64_t newest = int64_t(m_baseLevel) + m_recordSaves;
    const int64_t level = savedDc < 0 ? newest + savedDc + 1 : savedDc;
    if (level <= m_baseLevel || level > newest) return false;
    m_recordSaves = int(level - m_baseLevel - 1);
    return true;
}

void DeleteRecordObject(HANDLETABLE* table, HGDIOBJ object) {
    if (!object) return;
    ObjectTable* owner = ObjectTable::Find(table);
    if (!DeleteObject(object) && owner) owner->DeleteLater(object);
}

BOOL SelectRecordObject(HDC dc, HGDIOBJ object) {
    if (!object) return FALSE;
    switch (GetObjectType(object)) {
        // SelectClipRgn returns a region kind, with ERROR for failure, while the other calls
        // return the previous object or null.
        case OBJ_REGION: return SelectClipRgn(dc, object) != ERROR;
        case OBJ_PAL: return SelectPalette(dc, object, FALSE) != nullptr;
        default: return SelectObject(dc, object) != nullptr;
    }
}

}  // namespace platform::gdi::metafile
