// Objects called back at a fixed interval from their owner's idle loop.
#pragma once

#include <cstdint>

class TQUpdateTargetList;

class TQUpdateTarget {
public:
    // Registers with the update-target list of this thread's application
    // (none when the thread has no application), dropping any stale entry
    // left at the same address.
    TQUpdateTarget();
    TQUpdateTarget(const TQUpdateTarget&) = delete;
    TQUpdateTarget& operator=(const TQUpdateTarget&) = delete;
    virtual ~TQUpdateTarget();

    // Periodic work. Setting `keep` keeps the target scheduled at its
    // interval; the base leaves it clear, so the target is dropped.
    virtual void Update(uint32_t now, bool& keep);
    // A target may name its own next due time instead (`next` arrives as
    // 0xFFFFFFFF, which means none). The base declines.
    virtual bool GetNextUpdateTime(uint32_t now, uint32_t& next);

    void SetUpdate(bool enable, uint32_t interval, bool fast);

    TQUpdateTargetList* GetList() const { return m_list; }

private:
    TQUpdateTargetList* m_list;
};
