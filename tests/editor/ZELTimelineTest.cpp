/*
 * Checks how a timeline keeps its lists of timed events, whether they are built with AddEventList
 * and AddEvent or loaded from a record. LoadRecord wraps raw record bytes in a temporary document,
 * so Load reads them through an opened file and a keyed folder. Some records are cut short on
 * purpose to pin down the values that stand in for missing fields.
 */
#include "ZELTimeline.h"

#include <gtest/gtest.h>

#include "EditorFixtures.h"
#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELFile.h"
#include "ZELRecordReader.h"

using docwriter::Record;
using testing_support::TempDir;

namespace {

// Reads a timeline record given as the bytes of the key-2 sub-folder.
void LoadRecord(ZELTimeline& timeline, const std::vector<uint8_t>& record, uint32_t version = 0x2040006) {
    TempDir dir;
    docwriter::Container container;
    container.SetVersion(version);
    container.AddFolder(2).SubFolder(docwriter::Record().U32(2).Take()).Data(record);
    std::string path = editor_test::WriteDocument(dir, container);
    ZELCompileFile file(new TQWin32File(path.c_str()));
    ASSERT_TRUE(file.Open(false, false));
    {
        // The inner scope destroys the folder object while the file is still open, before Close.
        ZELKeyedFolder folder(file, 2);
        timeline.Load(file);
    }
    file.Close();
}

struct Event {
    int32_t kind;
    int32_t time;
};

std::vector<Event> Events(ZELTimeline& timeline, int32_t list) {
    std::vector<Event> events;
    ZELTimeline::EventPosition position = timeline.GetFirstEvent(list);
    // The loop relies on GetEvent to move position on as it reads; an empty list gives a null
    // position at once.
    while (position) {
        Event e{};
        e.kind = timeline.GetEvent(list, position, e.time);
        events.push_back(e);
    }
    return events;
}

}  // namespace

TEST(ZELTimeline, MissingEventsAlternateAndStepByASecond) {
    ZELTimeline timeline;
    // The record ends after the count of three events, so all three are made up: event i gets kind
    // i % 2 and time i * 1000.
    LoadRecord(timeline, Record().U8(2).I32(60000).U8(1).I32(1).I32(3).Take());
    ASSERT_EQ(timeline.GetEventListCount(), 1);
    std::vector<Event> events = Events(timeline, 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, 0);
    EXPECT_EQ(events[0].time, 0);
    EXPECT_EQ(events[1].kind, 1);
    EXPECT_EQ(events[1].time, 1000);
    EXPECT_EQ(events[2].kind, 0);
    EXPECT_EQ(events[2].time, 2000);
    EXPECT_EQ(timeline.GetDuration(), 2000);
}

TEST(ZELTimeline, EventsKeepTimeOrderAndLaterTiesGoAfter) {
    ZELTimeline timeline;
    timeline.AddEventList(-1);
    timeline.AddEvent(0, 0, 0);
    timeline.AddEvent(0, 1, 1000);
    timeline.AddEvent(0, 7, 500);
    timeline.AddEvent(0, 8, 1000);
    std::vector<Event> events = Events(timeline, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].kind, 7);
    EXPECT_EQ(events[2].kind, 1);
    EXPECT_EQ(events[3].kind, 8);
    // Events are counted, not distinct times: 1000 occurs twice and counts twice.
    EXPECT_EQ(timeline.GetTimePointCount(), 4);
}

TEST(ZELTimeline, RepeatFieldsDependOnVersionAndMode) {
    struct Case {
        uint32_t version;
        uint8_t mode;
        int32_t repeatTime;
        bool repeat;
    };
    for (Case c : {Case{0x2040004, 0, 60000, true}, Case{0x2040004, 1, 1234, false}, Case{0x2040005, 0, 1234, false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " mode " << int(c.mode));
        ZELTimeline timeline;
        Record record;
        record.U8(c.mode);
        // Version 0x2040004 stores the repeat time and flag only in mode 1; in mode 0 the interval
        // follows the mode byte directly and the timeline falls back to 60000 and true. The stored
        // 1234 and 0 differ from those defaults, so a wrong branch shows.
        if (c.version >= 0x2040005 || c.mode == 1) record.I32(1234).U8(0);
        if (c.mode == 0) record.I32(7000);
        LoadRecord(timeline, record.Take(), c.version);
        EXPECT_EQ(timeline.GetRepeatTime(), c.repeatTime);
        EXPECT_EQ(timeline.GetRepeatAfterTime(), c.repeat);
        if (c.mode == 0) {
            EXPECT_EQ(timeline.GetInterval(), 7000);
        }
    }
}

TEST(ZELTimeline, Duration) {
    ZELTimeline sequence;
    LoadRecord(sequence, Record().U8(0).I32(60000).U8(1).I32(5000).Take());
    // Each list lasts one interval in mode 0: 4 * 5000 = 20000.
    for (int i = 0; i < 4; ++i) sequence.AddEventList(-1);
    EXPECT_EQ(sequence.GetDuration(), 20000);

    ZELTimeline empty;
    LoadRecord(empty, Record().U8(2).I32(60000).U8(1).I32(0).Take());
    EXPECT_EQ(empty.GetDuration(), -1);

    ZELTimeline together;
    // The record stops after the mode byte, although this version stores repeat fields in every
    // mode tested here.
    LoadRecord(together, Record().U8(1).Take());
    EXPECT_EQ(together.GetDuration(), -1);
    EXPECT_EQ(together.GetRepeatTime(), 300000) << "a missing repeat time";
}

TEST(ZELTimeline, ListsRenumberWhenAddedAndRemoved) {
    ZELTimeline timeline;
    timeline.AddEventList(-1);
    timeline.AddEventList(-1);
    timeline.AddEvent(0, 0, 10);
    timeline.AddEvent(1, 1, 20);
    // Inserting at 0 moves the old lists to 1 and 2, and their events' spriteSetIndex must follow.
    timeline.AddEventList(0);  // a new first list
    ASSERT_EQ(timeline.GetEventListCount(), 3);
    EXPECT_TRUE(Events(timeline, 0).empty());
    ASSERT_EQ(Events(timeline, 2).size(), 1u);
    EXPECT_EQ(Events(timeline, 2)[0].time, 20);
    EXPECT_EQ(timeline.GetFirstEvent(2)->value->spriteSetIndex, 2);

    // The event at 10 goes with its list; the one at 20 moves from list 2 to list 1.
    timeline.RemoveEventList(1);
    ASSERT_EQ(timeline.GetEventListCount(), 2);
    EXPECT_EQ(timeline.GetFirstEvent(1)->value->spriteSetIndex, 1);
    EXPECT_EQ(timeline.GetTimePointCount(), 1);
    timeline.RemoveEventList(5);  // no such list
    EXPECT_EQ(timeline.GetEventListCount(), 2);
}

TEST(ZELTimeline, AbsurdCountsInAShortRecordStayBounded) {
    ZELTimeline timeline;
    // Both counts are the largest int32_t with no data behind them, so the loader has to cap what
    // it makes up.
    LoadRecord(timeline, Record().U8(2).I32(60000).U8(1).I32(0x7FFFFFFF).I32(0x7FFFFFFF).Take());
    EXPECT_LE(timeline.GetEventListCount(), 1024);
    EXPECT_LE(timeline.GetTimePointCount(), 4096);
    EXPECT_GT(timeline.GetTimePointCount(), 0);
}
