#include "ZELTimeline.h"

#include "ZELRecordReader.h"

namespace {

constexpr int32_t kTimelineKey = 2;
// Records before this version store the repeat fields only in mode 1.
constexpr uint32_t kRepeatFieldsVersion = 0x02040005;
// Counts come from the file, and events that are missing take defaults, so
// a count is the only bound on what a short record makes. No real show
// comes near these.
constexpr int32_t kMaxEventLists = 1024;
constexpr int32_t kMaxEvents = 4096;

int32_t ClampCount(int32_t count, int32_t limit) { return count < 0 ? 0 : (count > limit ? limit : count); }

}  // namespace

ZELTimeline::~ZELTimeline() { Clear(); }

void ZELTimeline::Clear() {
    for (int32_t i = 0; i < m_eventListCount; ++i) {
        EventList* list = m_eventLists[i];
        while (!list->events.IsEmpty()) delete list->events.RemoveHead();
        delete list;
        m_eventLists[i] = nullptr;
    }
    m_eventListCount = 0;
    while (!m_timePoints.IsEmpty()) delete m_timePoints.RemoveHead();
}

void ZELTimeline::Load(TQFolderFile& reader) {
    Clear();
    ZELKeyedFolder record(reader, kTimelineKey);
    m_mode = ReadFieldOr<uint8_t>(reader, 1);
    if (reader.GetVersion() >= kRepeatFieldsVersion || m_mode == AllTogether) {
        m_repeatTimeMs = ReadFieldOr<int32_t>(reader, 300000);
        m_repeatAfterTime = ReadFlagOr(reader, false);
    }
    switch (m_mode) {
    case Sequence:
    case Shuffled:
        m_interval = ReadFieldOr<int32_t>(reader, 5000);
        break;
    case Events: {
        int32_t listCount = ClampCount(ReadFieldOr<int32_t>(reader, 0), kMaxEventLists);
        int32_t eventBudget = kMaxEvents;
        for (int32_t list = 0; list < listCount; ++list) {
            AddEventList(-1);
            int32_t listIndex = m_eventListCount - 1;
            int32_t eventCount = ClampCount(ReadFieldOr<int32_t>(reader, 0), eventBudget);
            eventBudget -= eventCount;
            int32_t previousTime = -1000;  // so a missing first time reads as 0
            for (int32_t event = 0; event < eventCount; ++event) {
                int32_t kind = ReadFieldOr<uint8_t>(reader, uint8_t(event % 2));
                int32_t time = ReadFieldOr<int32_t>(reader, previousTime + 1000);
                AddEvent(listIndex, kind, time);
                previousTime = time;
            }
        }
        break;
    }
    default:
        break;
    }
}

ZELTimeline::EventList* ZELTimeline::List(int32_t index) {
    if (index < 0 || index >= m_eventListCount) return nullptr;
    return m_eventLists[index];
}

void ZELTimeline::AddEventList(int32_t index) {
    if (index < 0 || index > m_eventListCount) index = m_eventListCount;
    for (int32_t i = m_eventListCount; i > index; --i) m_eventLists[i] = m_eventLists[i - 1];
    m_eventLists[index] = new EventList{{}, index};
    ++m_eventListCount;
    Renumber(index + 1);
}

void ZELTimeline::RemoveEventList(int32_t index) {
    EventList* list = List(index);
    if (!list) return;
    while (!list->events.IsEmpty()) {
        TimelineEvent* event = list->events.RemoveHead();
        TimePoint* point = event->point;
        point->events.Remove(event);
        if (point->events.IsEmpty()) {
            m_timePoints.Remove(point);
            delete point;
        }
        delete event;
    }
    delete list;
    for (int32_t i = index; i + 1 < m_eventListCount; ++i) m_eventLists[i] = m_eventLists[i + 1];
    --m_eventListCount;
    m_eventLists[m_eventListCount] = nullptr;
    Renumber(index);
}

void ZELTimeline::Renumber(int32_t fromIndex) {
    for (int32_t i = fromIndex; i < m_eventListCount; ++i) {
        EventList* list = m_eventLists[i];
        list->spriteSetIndex = i;
        for (auto* node = list->events.GetFirst(); node; node = node->next) node->value->spriteSetIndex = i;
    }
}

void ZELTimeline::AddEvent(int32_t listIndex, int32_t kind, int32_t time) {
    EventList* list = List(listIndex);
    if (!list) return;
    auto* point = new TimePoint{time, {}};
    auto* event = new TimelineEvent{listIndex, kind, point};
    point->events.AddTail(event);
    // Before the first later event: after every event of the same time.
    // Events mostly come in time order, so the search starts at the end.
    auto* node = list->events.GetLast();
    while (node && node->value->point->time > time) node = node->prev;
    TimelineEvent* const* later = nullptr;
    if (node && node->next) later = &node->next->value;
    if (!node && !list->events.IsEmpty()) later = &list->events.GetFirst()->value;
    list->events.InsertBefore(event, later);
    InsertTimePoint(point);
}

// Time points stay sorted by time; a new one goes after those of the same
// time. Points are mostly added in time order, so the search starts at the
// end.
void ZELTimeline::InsertTimePoint(TimePoint* point) {
    auto* node = m_timePoints.GetLast();
    while (node && node->value->time > point->time) node = node->prev;
    TimePoint* const* before = node && node->next ? &node->next->value : nullptr;
    if (!node && !m_timePoints.IsEmpty()) before = &m_timePoints.GetFirst()->value;
    m_timePoints.InsertBefore(point, before);
}

ZELTimeline::EventPosition ZELTimeline::GetFirstEvent(int32_t listIndex) {
    EventList* list = List(listIndex);
    return list ? list->events.GetFirst() : nullptr;
}

int32_t ZELTimeline::GetEvent(int32_t listIndex, EventPosition& position, int32_t& time) {
    if (!List(listIndex) || !position) return -1;
    TimelineEvent* event = position->value;
    time = event->point->time;
    position = position->next;
    return event->kind;
}

int32_t ZELTimeline::GetDuration() const {
    switch (m_mode) {
    case Sequence:
    case Shuffled:
        return int32_t(int64_t(m_eventListCount) * m_interval);
    case Events:
        return m_timePoints.IsEmpty() ? -1 : m_timePoints.GetLast()->value->time;
    default:
        return -1;
    }
}
