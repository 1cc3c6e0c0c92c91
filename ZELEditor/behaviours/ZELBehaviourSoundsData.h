// A behaviour's table of sound entries, one per event it sounds at.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZELBehaviourSoundsDataItem.h"

class TQFolderFile;

class ZELBehaviourSoundsData {
public:
    ZELBehaviourSoundsData() = default;
    virtual ~ZELBehaviourSoundsData() = default;
    ZELBehaviourSoundsData(const ZELBehaviourSoundsData& other) { CopyFrom(other); }
    ZELBehaviourSoundsData& operator=(const ZELBehaviourSoundsData& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // The table record: a count, then that many entry records. A count of
    // 0 (or less) keeps the entries the table has.
    void Load(TQFolderFile& reader);
    // One silent entry per event number, named by the string of that number.
    void CreateForEvents(const int32_t* ids, int32_t count);
    // The first entry for the event, or null.
    ZELBehaviourSoundsDataItem* Find(int32_t eventId) const;
    void CopyFrom(const ZELBehaviourSoundsData& other);

    int32_t GetCount() const { return int32_t(m_entries.size()); }
    ZELBehaviourSoundsDataItem* GetEntry(int32_t index) const { return m_entries[size_t(index)].get(); }

private:
    std::vector<std::unique_ptr<ZELBehaviourSoundsDataItem>> m_entries;
};
