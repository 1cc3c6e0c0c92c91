#include "ZELBehaviourSoundsData.h"

#include "ZELRecordReader.h"

void ZELBehaviourSoundsData::Load(TQFolderFile& reader) {
    const int32_t count = ReadFieldOr<int32_t>(reader, 0);
    if (count <= 0) return;
    m_entries.clear();
    // The entries are read one by one: the count bounds nothing that is
    // made before its record is there, and a missing record ends the table
    // as any missing record ends what holds it.
    for (int32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<ZELBehaviourSoundsDataItem>();
        entry->Load(reader);
        m_entries.push_back(std::move(entry));
    }
}

void ZELBehaviourSoundsData::CreateForEvents(const int32_t* ids, int32_t count) {
    m_entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<ZELBehaviourSoundsDataItem>();
        entry->eventId = ids[i];
        entry->name = TQString(UINT(ids[i]));
        m_entries.push_back(std::move(entry));
    }
}

ZELBehaviourSoundsDataItem* ZELBehaviourSoundsData::Find(int32_t eventId) const {
    for (const auto& entry : m_entries)
        if (entry->eventId == eventId) return entry.get();
    return nullptr;
}

void ZELBehaviourSoundsData::CopyFrom(const ZELBehaviourSoundsData& other) {
    m_entries.clear();
    for (const auto& entry : other.m_entries) m_entries.push_back(std::make_unique<ZELBehaviourSoundsDataItem>(*entry));
}
