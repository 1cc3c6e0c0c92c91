// Playing the timeline: the show clock, the four modes, the repeat, the
// hand-over of positions and the sprites' drawing order.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixtures.h"
#include "ZELSprite.h"

using namespace play_test;

namespace {

// With no placements given, the set has one sprite at (100, 100). takeOver marks a set that starts
// from the positions of the set before it, which only the hand-over test asks for.
docwriter::SpriteSet Set(const std::string& name, std::vector<docwriter::TestPlacement> at = {{100, 100}},
                         bool takeOver = false) {
    return TestSet(name, {BlockActor(16, 16, 0x00FFFF)}, Placed(std::move(at)), takeOver);
}

// Modes as the tests below use them: 0 plays the sets in turn, 1 all of them together, 2 by their
// event lists, 3 in shuffled passes. The repeat is switched off so that a long run is not
// restarted halfway; the repeat test turns it on again.
docwriter::Document Timed(std::uint8_t mode, int32_t interval = 5000) {
    docwriter::Document doc = ShowSettings(640, 480, 32);
    doc.timeline->mode = mode;
    doc.timeline->interval = interval;
    doc.timeline->repeatAfterTime = false;
    return doc;
}

// Frames every `step` ms after `from`, up to and including `to`.
void PlayTo(Show& show, DWORD from, DWORD to, DWORD step = 100) {
    // The strict comparison leaves `to` to the line after the loop, so it gets exactly one frame
    // even off the step: 0 to 2999 plays 100, 200, ... 2900, then 2999. No frame is played at
    // `from` itself. Steps must stay at or below 200 ms, or the stall limit makes the show lag
    // behind the times given here.
    for (DWORD t = from + step; t < to; t += step) show.FrameAt(t);
    show.FrameAt(to);
}

// The platform clock is set to 0 before the start, so that frame times and show times are the same
// numbers in the tests.
void Begin(Show& show) {
    platform::test::SetTime(0);
    show.View().Start();
}

bool Plays(Show& show, int set) { return !show.View().GetSprites(set).empty(); }

}  // namespace

TEST(ShowClock, AStallAdvancesTheShowBy200Milliseconds) {
    Show show(Timed(1), {Set("a")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    show.FrameAt(100);
    EXPECT_EQ(show.View().GetShowTime(), 100u);
    // The gap of 1000 ms counts as 200, so the show goes from 100 to 300; the next gap of 100
    // counts in full.
    show.FrameAt(1100);
    EXPECT_EQ(show.View().GetShowTime(), 300u);
    show.FrameAt(1200);
    EXPECT_EQ(show.View().GetShowTime(), 400u);
}

TEST(ShowClock, PauseHoldsTheShowAndResumeWithoutAPauseStarts) {
    Show show(Timed(1), {Set("a")});
    ASSERT_TRUE(show.Ready());
    show.View().Resume();
    EXPECT_TRUE(show.View().IsPlaying());
    platform::test::SetTime(0);
    // The Resume above started the show at whatever time the clock had; restarting at 0 gives the
    // checks a known origin.
    show.View().Restart();
    PlayTo(show, 0, 1000);
    show.View().Pause();
    show.FrameAt(1500);
    EXPECT_EQ(show.View().GetShowTime(), 1000u);
    // The clock moves on before Resume, so the 1000 ms spent paused are left out altogether, not
    // counted as a stall of 200: the frame at 2100 adds only its own 100.
    platform::test::SetTime(2000);
    show.View().Resume();
    EXPECT_EQ(show.View().GetShowTime(), 1000u);
    show.FrameAt(2100);
    EXPECT_EQ(show.View().GetShowTime(), 1100u);
}

TEST(TimelineSequence, EachSetPlaysItsIntervalInTurn) {
    Show show(Timed(0, 5000), {Set("a"), Set("b"), Set("c")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    EXPECT_EQ(show.Kind(0)->GetLastEndTime(), 5000);
    // The third slot runs from 10000 to 14999. The frame at 15000 stops the last set and begins
    // the next pass with the first, whose new end is 15000 + 5000.
    PlayTo(show, 0, 14999);
    EXPECT_TRUE(Plays(show, 2));
    EXPECT_FALSE(Plays(show, 0));
    EXPECT_EQ(show.Kind(2)->GetStopCount(), 0);
    show.FrameAt(15000);
    EXPECT_EQ(show.Kind(2)->GetStopCount(), 1);
    EXPECT_EQ(show.Kind(2)->GetLastStopTime(), 15000);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 2);
    EXPECT_EQ(show.Kind(0)->GetLastStartTime(), 15000);
    EXPECT_EQ(show.Kind(0)->GetLastEndTime(), 20000);
    EXPECT_TRUE(Plays(show, 0));
    EXPECT_FALSE(Plays(show, 2));
}

TEST(TimelineShuffled, OneSetRestartsAtEverySlot) {
    Show show(Timed(3, 1000), {Set("only")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    PlayTo(show, 0, 3000);
    // Starts at 0, 1000, 2000 and 3000; each one after the first is preceded by a stop.
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 4);
    EXPECT_EQ(show.Kind(0)->GetStopCount(), 3);
    EXPECT_TRUE(Plays(show, 0));
}

TEST(TimelineShuffled, EveryPassPlaysEverySetOnce) {
    Show show(Timed(3, 1000), {Set("a"), Set("b"), Set("c")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    // Ends 1 ms before the second pass, which would start one set again. The order within the pass
    // is left open.
    PlayTo(show, 0, 2999);
    for (int set = 0; set < 3; ++set) EXPECT_EQ(show.Kind(set)->GetStartCount(), 1) << set;
}

TEST(TimelineEvents, ASetStartsAndStopsAtItsEventsAndTheListsRepeat) {
    docwriter::Document doc = Timed(2);
    // One list per set, each event a type (0 starts, 1 stops) and a time. The latest event, 5000,
    // is the period of all the lists: the first set stops at 3000 but waits until 5000 to start
    // again.
    doc.timeline->eventLists = {{{0, 0}, {1, 3000}}, {{0, 0}, {1, 5000}}};
    Show show(doc, {Set("a"), Set("b")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 1);
    EXPECT_EQ(show.Kind(0)->GetLastEndTime(), 3000);
    PlayTo(show, 0, 2900);
    EXPECT_TRUE(Plays(show, 0));
    show.FrameAt(3000);
    EXPECT_FALSE(Plays(show, 0));
    EXPECT_EQ(show.Kind(0)->GetLastStopTime(), 3000);
    PlayTo(show, 3000, 4900);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 1);
    show.FrameAt(5000);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 2);
    EXPECT_EQ(show.Kind(0)->GetLastStartTime(), 5000);
    EXPECT_TRUE(Plays(show, 0));
}

// A list whose events all lie at one time has no period: it plays once.
// A start for a running set changes nothing.
TEST(TimelineEvents, ListsWithoutAPeriodPlayOnceAndRepeatedStartsAreIgnored) {
    docwriter::Document once = Timed(2);
    once.timeline->eventLists = {{{0, 0}}};
    Show single(once, {Set("a", {{10, 10}, {20, 20}})});
    ASSERT_TRUE(single.Ready());
    Begin(single);
    PlayTo(single, 0, 2000);
    EXPECT_EQ(single.Kind(0)->GetStartCount(), 1);
    EXPECT_EQ(single.View().GetSprites(0).size(), 2u);

    docwriter::Document twice = Timed(2);
    // The start at 1000 finds the set running, so the count stays at 1, and the stop at 2000 still
    // ends it.
    twice.timeline->eventLists = {{{0, 0}, {0, 1000}, {1, 2000}}};
    Show show(twice, {Set("a")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    PlayTo(show, 0, 1500);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 1);
    EXPECT_TRUE(Plays(show, 0));
    PlayTo(show, 1500, 2000);
    EXPECT_FALSE(Plays(show, 0));
}

TEST(TimelineEvents, EventsAtOneTimeFireOnePerFrame) {
    docwriter::Document doc = Timed(2);
    // The second list stretches the period to 4000, so no repeat mixes with the two events at
    // 1000.
    doc.timeline->eventLists = {{{0, 1000}, {1, 1000}}, {{0, 0}, {1, 4000}}};
    Show show(doc, {Set("a"), Set("b")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    PlayTo(show, 0, 1000);
    EXPECT_TRUE(Plays(show, 0));
    show.FrameAt(1100);
    EXPECT_FALSE(Plays(show, 0));
    // The stop fires in the frame at 1100 but carries the time it was due.
    EXPECT_EQ(show.Kind(0)->GetLastStopTime(), 1000);
}

TEST(TimelineRepeat, TheShowRestartsAfterItsRepeatTime) {
    docwriter::Document doc = Timed(1);
    doc.timeline->repeatAfterTime = true;
    doc.timeline->repeatTimeMs = 1000;
    Show show(doc, {Set("a")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    PlayTo(show, 0, 1000);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 1);
    // The frame at exactly 1000 does not restart the show; the first one past it does, and the
    // show clock begins again near 0.
    show.FrameAt(1100);
    EXPECT_EQ(show.Kind(0)->GetStartCount(), 2);
    EXPECT_EQ(show.Kind(0)->GetStopCount(), 1);
    EXPECT_LT(show.View().GetShowTime(), 100u);
}

TEST(TimelineProgress, ProgressIsThePercentOfTheCurrentPass) {
    Show show(Timed(0, 5000), {Set("a")});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    EXPECT_EQ(show.View().GetDuration(), 5000);
    PlayTo(show, 0, 7500);
    // 7500 is 2500 into the second pass of 5000, hence 50. Solo play has no progress and reports
    // -1.
    EXPECT_EQ(show.View().GetProgress(), 50);
    show.View().SetSolo(true);
    EXPECT_EQ(show.View().GetProgress(), -1);
}

TEST(TimelineHandover, TheNextSetStartsWhereTheLastSetsSpritesWere) {
    Show show(Timed(0, 1000), {Set("first", {{50, 60}, {70, 80}}), Set("next", {{300, 300}, {400, 400}, {5, 5}}, true)});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    PlayTo(show, 0, 1000);
    std::vector<ZELSprite*> sprites = show.View().GetSprites(1);
    // Only two positions are handed over, so the third sprite keeps its own placement, (5, 5).
    ASSERT_EQ(sprites.size(), 3u);
    std::vector<std::pair<LONG, LONG>> at;
    for (ZELSprite* s : sprites) at.push_back({s->GetPosition().x, s->GetPosition().y});
    // Sorted because the order in which sprites receive the positions is not under test.
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<std::pair<LONG, LONG>>{{5, 5}, {50, 60}, {70, 80}}));
}

TEST(SpriteOrder, LaterSetsDrawBehindAndDeeperSpritesInFront) {
    Show show(Timed(1), {Set("front", {{100, 100, 1.0f, 0, 0, 0, 0, 5}, {110, 100, 1.0f, 0, 0, 0, 0, 1}}),
                         Set("back", {{120, 100}})});
    ASSERT_TRUE(show.Ready());
    Begin(show);
    show.FrameAt(40);
    std::vector<int32_t> keys;
    for (auto* node = show.View().GetRoot()->GetChildren().GetFirst(); node; node = node->next)
        if (auto* sprite = dynamic_cast<ZELSprite*>(node->value)) keys.push_back(sprite->GetSortKey());
    // Children are drawn in ascending key order. Each later set lowers the key by 0x10000 and the
    // depth is added: the second set at depth 0 gives -0x10000, the first set's depths give 1 and
    // 5.
    EXPECT_EQ(keys, (std::vector<int32_t>{-0x10000, 1, 5}));
}

// Stored values that would divide by zero or index outside the sets.
TEST(TimelineFaults, NoSetsOrNoIntervalStillPlay) {
    struct Case {
        std::uint8_t mode;
        int32_t interval;
        int sets;
    } cases[] = {{0, 0, 1}, {0, -5, 2}, {3, 0, 2}, {0, 5000, 0}, {3, 5000, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        std::vector<docwriter::SpriteSet> sets;
        for (int i = 0; i < c.sets; ++i) sets.push_back(Set("s"));
        Show show(Timed(c.mode, c.interval), sets);
        ASSERT_TRUE(show.Ready());
        Begin(show);
        PlayTo(show, 0, 1000);
        EXPECT_TRUE(show.View().IsPlaying()) << int(c.mode) << " " << c.interval;
        show.View().Stop();
    }
}
