/*
 * Keeps the timed callbacks of update targets in a fast and a normal list and runs those that are
 * due. Tick walks the fast list and then, unless told otherwise, the normal one, rebuilding the
 * earliest due time as it goes. Callbacks may schedule, unschedule or destroy targets, so removals
 * in a walk are queued or marked dead, and FinishWalk settles them afterwards. Entries belong to
 * the list; targets do not.
 */
#include "foundation/TQUpdateTargetList.h"

#include <initializer_list>

#include "foundation/TQApp.h"
#include "foundation/TQUpdateTarget.h"

namespace {

uint32_t CurrentTime() {
    TQApp* app = TQGetApp();
    return app ? app->GetCurrentTime() : 0;
}

// Millisecond times wrap after 49.7 days; comparing their difference keeps
// the order right across the wrap.
bool IsDue(uint32_t due, uint32_t now) { return int32_t(due - now) <= 0; }
// For a = 0xFFFFFFF0 and b = 0x10 the difference is -32, so a is earlier although its number is
// larger.
bool IsEarlier(uint32_t a, uint32_t b) { return int32_t(a - b) < 0; }

}  // namespace

TQUpdateTargetList::TQUpdateTargetList() = default;

TQUpdateTargetList::~TQUpdateTargetList() {
    for (EntryList* list : {&m_fast, &m_normal})
        while (!list->IsEmpty()) delete list->RemoveHead();
}

TQUpdateTargetList::EntryList::Node* TQUpdateTargetList::FindLive(const EntryList& list,
                                                                  const TQUpdateTarget* target) {
    for (auto* node = list.GetFirst(); node != nullptr; node = node->next)
        if (node->value->target == target && !node->value->dead) return node;
    return nullptr;
}

void TQUpdateTargetList::Drop(EntryList& list, EntryList::Node* node) {
    // The count falls at once, even when the entry stays linked as dead, so PurgeDead must not
    // lower it again.
    --m_entryCount;
    if (m_walkDepth > 0) {
        node->value->dead = true;
        return;
    }
    delete list.RemoveNode(node);
}

void TQUpdateTargetList::PurgeDead(EntryList& list) {
    for (auto* node = list.GetFirst(); node != nullptr;) {
        auto* next = node->next;
        if (node->value->dead) delete list.RemoveNode(node);
        node = next;
    }
}

void TQUpdateTargetList::LowerEarliest(uint32_t due) {
    // The "none" value needs its own test: as a time it would sit just before zero, and a due time
    // of 100 would not count as earlier.
    if (m_earliestDue == kTQNoUpdateTime || IsEarlier(due, m_earliestDue)) m_earliestDue = due;
}

int32_t TQUpdateTargetList::SetUpdate(TQUpdateTarget* target, bool enable, uint32_t interval,
                                      bool fast) {
    EntryList& list = ListFor(fast);
    const uint32_t due = CurrentTime() + interval;
    // Updating the live entry in place keeps a target to one live entry per list. A dead entry is
    // not revived; a new one is added instead.
    if (auto* node = FindLive(list, target)) {
        if (!enable) {
            Drop(list, node);
            return 0;
        }
        node->value->due = due;
        // The fast list keeps the interval given at registration.
        if (!fast) node->value->interval = interval;
        LowerEarliest(due);
        return 1;
    }
    if (!enable) return 0;
    list.AddTail(new Entry{target, due, interval, false});
    LowerEarliest(due);
    ++m_entryCount;
    return 1;
}

void TQUpdateTargetList::Remove(TQUpdateTarget* target) {
    // Only the address is noted. Later steps compare it without following it, so the target may
    // already be destroyed.
    if (m_walking) {
        m_pending.AddTail(target);
        return;
    }
    for (EntryList* list : {&m_normal, &m_fast})
        if (auto* node = FindLive(*list, target)) Drop(*list, node);
}

bool TQUpdateTargetList::GetSchedule(const TQUpdateTarget* target, bool fast, uint32_t& due,
                                     uint32_t& interval) const {
    const auto* node = FindLive(fast ? m_fast : m_normal, target);
    if (node == nullptr) return false;
    due = node->value->due;
    interval = node->value->interval;
    return true;
}

bool TQUpdateTargetList::IsPending(TQUpdateTarget* target) {
    return !m_pending.IsEmpty() && m_pending.Find(target) != nullptr;
}

void TQUpdateTargetList::Tick(uint32_t now, bool fastOnly) {
    if (m_entryCount == 0) return;
    m_earliestDue = kTQNoUpdateTime;
    m_walking = 1;
    Walk(now, m_fast);
    if (!fastOnly) Walk(now, m_normal);
}

void TQUpdateTargetList::Walk(uint32_t now, EntryList& list) {
    ++m_walkDepth;
    for (auto* node = list.GetFirst(); node != nullptr;) {
        // The successor stays valid through the callback, because while the walk depth is above
        // zero Drop marks nodes and does not unlink them.
        auto* next = node->next;
        Entry& entry = *node->value;
        if (!entry.dead && !IsPending(entry.target)) {
            // A target that is done leaves both lists, whichever one is being walked. One that
            // stays counts towards the earliest due time with its new due time.
            if (IsDue(entry.due, now) && !Call(entry, now))
                Remove(entry.target);
            else if (!entry.dead && !IsPending(entry.target))
                LowerEarliest(entry.due);
        }
        node = next;
    }
    --m_walkDepth;
    FinishWalk();
}

bool TQUpdateTargetList::Call(Entry& entry, uint32_t now) {
    uint32_t next = kTQNoUpdateTime;
    try {
        // A target that names its own time does not get Update. Naming none ends its schedule.
        if (entry.target->GetNextUpdateTime(now, next)) {
            if (next == kTQNoUpdateTime) return false;
            entry.due = next;
            return true;
        }
        bool keep = false;
        entry.target->Update(now, keep);
        // With due 100, interval 50 and now 230, the entry moves to 150 and is due again on the
        // next tick; each walk calls it once, until due reaches 250.
        if (keep) {
            // Whole intervals from the old due time, so a late target catches up.
            entry.due += entry.interval;
            return true;
        }
        if (next == kTQNoUpdateTime) return false;
        entry.due = next;
        return true;
    } catch (...) {
        // A callback that throws loses its schedule, and the walk goes on with the other entries.
        return false;
    }
}

void TQUpdateTargetList::FinishWalk() {
    // This must be cleared before the queue is drained, or Remove would put each target straight
    // back and the loop would not end.
    m_walking = 0;
    while (!m_pending.IsEmpty()) Remove(m_pending.RemoveHead());
    // A walk started from inside a callback leaves the dead nodes alone, as the outer walk may
    // still hold one.
    if (m_walkDepth > 0) return;
    PurgeDead(m_fast);
    PurgeDead(m_normal);
}
