// When each sprite set of the scene plays: a mode, and for the event mode
// one list of start and stop events per sprite set.
#pragma once

#include <cstdint>

#include "foundation/TQArray.h"
#include "foundation/TQList.h"

class TQFolderFile;

class ZELTimeline {
public:
    enum Mode : int32_t { Sequence = 0, AllTogether = 1, Events = 2, Shuffled = 3 };
    enum EventKind : int32_t { StartSet = 0, StopSet = 1 };

    struct TimePoint;
    struct TimelineEvent {
        int32_t spriteSetIndex;
        int32_t kind;
        TimePoint* point;
    };
    struct TimePoint {
        int32_t time;
        TQList<TimelineEvent*> events;  // not owned
    };
    struct EventList {
        TQList<TimelineEvent*> events;  // owned, in ascending time order
        int32_t spriteSetIndex;
    };
    using EventPosition = TQList<TimelineEvent*>::Node*;

    ZELTimeline() = default;
    virtual ~ZELTimeline();
    ZELTimeline(const ZELTimeline&) = delete;
    ZELTimeline& operator=(const ZELTimeline&) = delete;

    // Reads the record from the sub-folder with key 2 of the open folder.
    void Load(TQFolderFile& reader);

    // Inserts an empty list at `index` (-1 appends); later lists move up.
    void AddEventList(int32_t index);
    // Deletes the list and its events; later lists move down.
    void RemoveEventList(int32_t index);
    void AddEvent(int32_t listIndex, int32_t kind, int32_t time);
    int32_t GetEventListCount() const { return m_eventListCount; }

    EventPosition GetFirstEvent(int32_t listIndex);
    // The kind of the event at `position`, its time, and the position moved
    // on (null after the last event).
    int32_t GetEvent(int32_t listIndex, EventPosition& position, int32_t& time);
    // Milliseconds until the show's end, or -1 when it has none.
    int32_t GetDuration() const;

    int32_t GetMode() const { return m_mode; }
    int32_t GetInterval() const { return m_interval; }
    int32_t GetRepeatTime() const { return m_repeatTimeMs; }
    bool GetRepeatAfterTime() const { return m_repeatAfterTime; }
    int32_t GetTimePointCount() const { return m_timePoints.GetCount(); }

private:
    void Clear();
    EventList* List(int32_t index);
    void Renumber(int32_t fromIndex);
    void InsertTimePoint(TimePoint* point);

    int32_t m_mode = AllTogether;
    int32_t m_interval = 5000;
    int32_t m_repeatTimeMs = 60000;
    bool m_repeatAfterTime = true;
    TQList<TimePoint*> m_timePoints;  // owned, sorted by time
    TQArray<EventList*, 2> m_eventLists;
    int32_t m_eventListCount = 0;
};
