/*
 * Checks the scheduler that calls update targets when their time comes. SetUpdate files a target
 * in the normal or the fast list with a due time of the current time plus an interval, and Tick
 * walks the lists, calling what is due. Each target may name its next time, ask to be kept or drop
 * out. Many tests remove or delete targets while a walk is under way, when entries may only be
 * marked and are cleared at its end. Most tests call FirstTick first, because before it removals
 * stay pending.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestApp.h"
#include "foundation/TQUpdateTarget.h"

namespace {

class Probe : public TQUpdateTarget {
public:
    void Update(uint32_t now, bool& keep) override {
        calls.push_back(now);
        // Set before the callback runs, so a callback that throws leaves keep already true. That
        // shows that an exception drops the entry whatever keep says.
        keep = keepScheduled;
        if (onUpdate) onUpdate();
    }
    bool GetNextUpdateTime(uint32_t now, uint32_t& next) override {
        return onNextTime ? onNextTime(now, next) : false;
    }

    bool keepScheduled = false;
    std::function<void()> onUpdate;
    std::function<bool(uint32_t, uint32_t&)> onNextTime;
    std::vector<uint32_t> calls;
};

class UpdateTargets : public ::testing::Test {
protected:
    TQUpdateTargetList& List() { return m_app.targets; }

    // Until the first tick every removal is only noted; a tick over a target
    // that is not due yet ends that state.
    void FirstTick() {
        // Due far in the future, so the tick passes over it. Its destructor takes it out again,
        // leaving the list empty for the test.
        Probe idle;
        idle.SetUpdate(true, 1000000, false);
        List().Tick(m_app.GetCurrentTime(), false);
        ASSERT_FALSE(List().IsWalking());
    }

    uint32_t Due(const TQUpdateTarget& target, bool fast = false) {
        uint32_t due = 0, interval = 0;
        EXPECT_TRUE(List().GetSchedule(&target, fast, due, interval));
        return due;
    }

    TestApp m_app;
};

TEST_F(UpdateTargets, RegisteringAgainInOneListMovesTheSingleEntry) {
    FirstTick();
    m_app.SetCurrentTime(100);
    Probe target;
    target.SetUpdate(true, 50, false);
    // Replaces the first registration: due 100 + 70 = 170 with interval 70, and no second entry.
    target.SetUpdate(true, 70, false);
    uint32_t due = 0, interval = 0;
    ASSERT_TRUE(List().GetSchedule(&target, false, due, interval));
    EXPECT_EQ(due, 170u);
    EXPECT_EQ(interval, 70u);

    target.SetUpdate(true, 50, true);
    target.SetUpdate(true, 80, true);
    ASSERT_TRUE(List().GetSchedule(&target, true, due, interval));
    EXPECT_EQ(due, 180u);
    EXPECT_EQ(interval, 50u);  // the fast list keeps the first interval
    EXPECT_EQ(List().GetEntryCount(), 2);
    // The first registrations were due at 100 + 50 = 150. Moving them to 170 and 180 leaves this
    // value early, which costs at most a needless walk.
    EXPECT_EQ(List().GetEarliestDueTime(), 150u);  // lowered only, never raised

    List().Remove(&target);
    EXPECT_EQ(List().GetEntryCount(), 0);
    EXPECT_FALSE(List().GetSchedule(&target, true, due, interval));
}

TEST_F(UpdateTargets, DisablingDropsTheEntryOfOneList) {
    FirstTick();
    Probe target;
    target.SetUpdate(true, 10, false);
    target.SetUpdate(true, 10, true);
    // Clears the fast entry alone, while Remove takes a target out of both lists.
    target.SetUpdate(false, 0, true);
    EXPECT_EQ(List().GetEntryCount(), 1);
    uint32_t due = 0, interval = 0;
    EXPECT_TRUE(List().GetSchedule(&target, false, due, interval));
}

struct Outcome {
    const char* name;
    bool namesNextTime;  // what GetNextUpdateTime returns
    uint32_t next;       // what it leaves in `next`
    bool keep;
    bool throws;
    bool updated;
    bool scheduled;
    uint32_t dueAfter;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& c) { return out << c.name; }
};

class UpdateOutcome : public UpdateTargets, public ::testing::WithParamInterface<Outcome> {};

TEST_P(UpdateOutcome, DecidesTheNextDueTime) {
    FirstTick();
    const Outcome& outcome = GetParam();
    Probe target;
    target.keepScheduled = outcome.keep;
    // Answers both questions at once: the return value says whether to skip Update, and next may
    // carry a time even when it is false.
    target.onNextTime = [&](uint32_t, uint32_t& next) {
        next = outcome.next;
        return outcome.namesNextTime;
    };
    if (outcome.throws) target.onUpdate = [] { throw 1; };
    target.SetUpdate(true, 10, false);
    List().Tick(15, false);
    EXPECT_EQ(target.calls.size(), outcome.updated ? 1u : 0u);
    EXPECT_EQ(List().GetEntryCount(), outcome.scheduled ? 1 : 0);
    if (outcome.scheduled) {
        EXPECT_EQ(Due(target), outcome.dueAfter);
        EXPECT_EQ(List().GetEarliestDueTime(), outcome.dueAfter);
    }
}

constexpr uint32_t kNone = 0xFFFFFFFF;

// All targets are due at 10 and ticked at 15. Keeping adds the interval to the old due time, 10 +
// 10 = 20, not to the tick's time. When GetNextUpdateTime returns true, Update is skipped and next
// decides alone, so keep does not save an entry whose next is 0xFFFFFFFF. When it returns false
// and Update does not ask to be kept, a time left in next, such as 300, still reschedules the
// target.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateOutcome,
    ::testing::Values(Outcome{"KeepAdvancesByTheInterval", false, kNone, true, false, true, true, 20},
                      Outcome{"NoKeepIsDropped", false, kNone, false, false, true, false, 0},
                      Outcome{"NoKeepTakesTheNamedTime", false, 300, false, false, true, true, 300},
                      Outcome{"NamedTimeSkipsUpdate", true, 250, false, false, false, true, 250},
                      Outcome{"NamedNoneIsDropped", true, kNone, true, false, false, false, 0},
                      Outcome{"ThrowingUpdateIsDropped", false, kNone, true, true, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateTargets, LateTargetIsCalledOnEveryTickUntilItCatchesUp) {
    FirstTick();
    Probe target;
    target.keepScheduled = true;
    target.SetUpdate(true, 100, false);
    // A tick calls a late target once and moves it one interval on: 100 to 200, 300, then 400. The
    // fourth tick at 350 finds it not yet due, so there are three calls.
    for (uint32_t expectedDue : {200u, 300u, 400u, 400u}) {
        List().Tick(350, false);
        EXPECT_EQ(Due(target), expectedDue);
    }
    EXPECT_EQ(target.calls.size(), 3u);
    EXPECT_EQ(List().GetEarliestDueTime(), 400u);
}

TEST_F(UpdateTargets, FastOnlyTicksLeaveTheNormalListAlone) {
    FirstTick();
    Probe fast, normal;
    fast.keepScheduled = normal.keepScheduled = true;
    fast.SetUpdate(true, 5, true);
    normal.SetUpdate(true, 5, false);
    List().Tick(10, true);
    EXPECT_EQ(fast.calls.size(), 1u);
    EXPECT_EQ(normal.calls.size(), 0u);
    List().Tick(10, false);
    EXPECT_EQ(normal.calls.size(), 1u);
}

TEST_F(UpdateTargets, RemovalsBeforeTheFirstTickWaitForItsEnd) {
    Probe target;
    target.SetUpdate(true, 0, false);
    // FirstTick is left out on purpose, so this removal is only noted: the entry still counts
    // until the tick ends, yet its target is not called.
    List().Remove(&target);
    EXPECT_EQ(List().GetEntryCount(), 1);
    EXPECT_EQ(List().GetPendingCount(), 1);
    List().Tick(10, false);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(List().GetEntryCount(), 0);
    EXPECT_EQ(List().GetPendingCount(), 0);
}

TEST_F(UpdateTargets, TargetRemovedByAnotherDuringTheWalkIsNotCalled) {
    FirstTick();
    Probe first, second;
    first.SetUpdate(true, 0, true);
    second.SetUpdate(true, 0, true);
    first.keepScheduled = second.keepScheduled = true;
    // Runs while the walk is between the two entries. The second target is due and would be next,
    // so the walk must check for pending removals before each call.
    first.onUpdate = [&] { List().Remove(&second); };
    List().Tick(5, false);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(List().GetEntryCount(), 1);
    EXPECT_EQ(List().GetPendingCount(), 0);
}

// Unscheduling during a walk must not free an entry the walk still holds;
// the sanitizer reports it if one is.
TEST_F(UpdateTargets, UnschedulingDuringTheWalkIsSafe) {
    FirstTick();
    Probe self, killer, victim, after;
    // The order matters: the killer has to be reached before its victim, and the last target shows
    // that the walk goes on past both removals.
    for (Probe* target : {&self, &killer, &victim, &after}) {
        target->keepScheduled = true;
        target->SetUpdate(true, 0, false);
    }
    self.onUpdate = [&] { self.SetUpdate(false, 0, false); };
    killer.onUpdate = [&] { victim.SetUpdate(false, 0, false); };
    List().Tick(1, false);
    EXPECT_EQ(self.calls.size(), 1u);
    EXPECT_TRUE(victim.calls.empty());
    EXPECT_EQ(after.calls.size(), 1u);
    // The killer and the last target remain. The first one is gone although it asked to be kept,
    // because its own unscheduling wins over keep.
    EXPECT_EQ(List().GetEntryCount(), 2);
    uint32_t due = 0, interval = 0;
    EXPECT_FALSE(List().GetSchedule(&self, false, due, interval));
}

class SelfDeleting : public TQUpdateTarget {
public:
    void Update(uint32_t, bool& keep) override {
        // Written before the delete, since no member may be touched afterwards. Asking to be kept
        // must not bring back the entry that the destructor took out.
        keep = true;
        delete this;
    }
};

TEST_F(UpdateTargets, TargetDeletedInItsOwnUpdateIsSafe) {
    FirstTick();
    (new SelfDeleting)->SetUpdate(true, 0, false);
    Probe after;
    after.keepScheduled = true;
    after.SetUpdate(true, 0, false);
    List().Tick(1, false);
    EXPECT_EQ(after.calls.size(), 1u);
    EXPECT_EQ(List().GetEntryCount(), 1);
}

TEST_F(UpdateTargets, DueTimesCompareAcrossTheClockWrap) {
    FirstTick();
    m_app.SetCurrentTime(0xFFFFFF00);
    Probe target;
    target.keepScheduled = true;
    target.SetUpdate(true, 0x200, false);  // due at 0x100, after the wrap
    // 0xFFFFFF00 + 0x200 wraps to 0x100. A plain comparison would find 0xFFFFFF80 past 0x100 and
    // call the target too early, so times must be compared by their wrapped difference.
    List().Tick(0xFFFFFF80, false);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(List().GetEarliestDueTime(), 0x100u);
    List().Tick(0x100, false);
    EXPECT_EQ(target.calls, (std::vector<uint32_t>{0x100}));
    EXPECT_EQ(Due(target), 0x300u);
}

TEST_F(UpdateTargets, DestructorTakesTheTargetOut) {
    FirstTick();
    {
        Probe target;
        target.SetUpdate(true, 10, false);
        target.SetUpdate(true, 10, true);
        EXPECT_EQ(List().GetEntryCount(), 2);
    }
    EXPECT_EQ(List().GetEntryCount(), 0);
}

// Uses no fixture, so no application exists. SetUpdate and the destructor must both cope with
// having no list.
TEST(UpdateTargetWithoutApp, HasNoListAndDoesNothing) {
    Probe target;
    EXPECT_EQ(target.GetList(), nullptr);
    target.SetUpdate(true, 10, false);
}

}  // namespace
