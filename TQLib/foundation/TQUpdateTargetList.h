// The schedule of update targets: a fast and a normal list, ticked by the
// owner of the application.
#pragma once

#include <cstdint>

#include "foundation/TQList.h"

class TQUpdateTarget;

constexpr uint32_t kTQNoUpdateTime = 0xFFFFFFFF;

class TQUpdateTargetList {
public:
    TQUpdateTargetList();
    TQUpdateTargetList(const TQUpdateTargetList&) = delete;
    TQUpdateTargetList& operator=(const TQUpdateTargetList&) = delete;
    ~TQUpdateTargetList();

    // Schedules (enable) or unschedules `target` in one list. Times count
    // from the current time of this thread's application.
    int32_t SetUpdate(TQUpdateTarget* target, bool enable, uint32_t interval, bool fast);
    // Takes the target out of both lists; during a walk it is only noted,
    // and taken out when the walk ends.
    void Remove(TQUpdateTarget* target);
    // Calls every target that is due at `now`.
    void Tick(uint32_t now, bool fastOnly);

    int32_t GetEntryCount() const { return m_entryCount; }
    uint32_t GetEarliestDueTime() const { return m_earliestDue; }
    bool IsWalking() const { return m_walking != 0; }
    int32_t GetPendingCount() const { return m_pending.GetCount(); }
    // The schedule of `target` in one list; false when it has none there.
    bool GetSchedule(const TQUpdateTarget* target, bool fast, uint32_t& due,
                     uint32_t& interval) const;

private:
    struct Entry {
        TQUpdateTarget* target;
        uint32_t due;
        uint32_t interval;
        // Unscheduled during a walk: kept linked until the walk is over, as
        // the walk may still hold the node.
        bool dead;
    };
    using EntryList = TQList<Entry*>;

    EntryList& ListFor(bool fast) { return fast ? m_fast : m_normal; }
    static EntryList::Node* FindLive(const EntryList& list, const TQUpdateTarget* target);
    void Drop(EntryList& list, EntryList::Node* node);
    void PurgeDead(EntryList& list);
    void LowerEarliest(uint32_t due);
    bool IsPending(TQUpdateTarget* target);
    void Walk(uint32_t now, EntryList& list);
    // Runs the target's callbacks for a due entry; false when the target is
    // to be removed.
    bool Call(Entry& entry, uint32_t now);
    void FinishWalk();

    EntryList m_fast;
    EntryList m_normal;
    TQPtrInstanceList<TQUpdateTarget*, 2> m_pending;
    int32_t m_entryCount = 0;
    int32_t m_walking = 1;
    uint32_t m_earliestDue = kTQNoUpdateTime;
    int32_t m_walkDepth = 0;
};
