// Live-handle registry, object tables and the saved selection.
#include "gdi/metafile/Metafiles.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace platform::gdi::metafile {
namespace {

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

std::unordered_map<const HANDLETABLE*, ObjectTable*>& Tables() {
    thread_local std::unordered_map<const HANDLETABLE*, ObjectTable*> tables;
    return tables;
}

ObjectTable::ObjectTable(size_t count) : m_slots(count ? count : 1, nullptr), m_count(count) {
    Tables()[Table()] = this;
}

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

namespace {

bool IsSelected(HDC dc, HGDIOBJ object) {
    if (!dc) return false;
    for (UINT type : {OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_PAL})
        if (GetCurrentObject(dc, type) == object) return true;
    return false;
}

}  // namespace

void DeleteRecordObject(HDC dc, HANDLETABLE* table, HGDIOBJ object) {
    if (!object) return;
    ObjectTable* owner = ObjectTable::Find(table);
    if (owner && IsSelected(dc, object))
        owner->DeleteLater(object);
    else
        DeleteObject(object);
}

BOOL SelectRecordObject(HDC dc, HGDIOBJ object) {
    if (!object) return FALSE;
    switch (GetObjectType(object)) {
        case OBJ_REGION: return SelectClipRgn(dc, object) != ERROR;
        case OBJ_PAL: return SelectPalette(dc, object, FALSE) != nullptr;
        default: return SelectObject(dc, object) != nullptr;
    }
}

SelectedObjects::SelectedObjects(HDC dc) : m_dc(dc) {
    if (!dc) return;
    m_pen = GetCurrentObject(dc, OBJ_PEN);
    m_brush = GetCurrentObject(dc, OBJ_BRUSH);
    m_font = GetCurrentObject(dc, OBJ_FONT);
    m_palette = GetCurrentObject(dc, OBJ_PAL);
}

SelectedObjects::~SelectedObjects() {
    if (!m_dc) return;
    if (m_pen) SelectObject(m_dc, m_pen);
    if (m_brush) SelectObject(m_dc, m_brush);
    if (m_font) SelectObject(m_dc, m_font);
    if (m_palette) SelectPalette(m_dc, m_palette, FALSE);
}

}  // namespace platform::gdi::metafile
