// The behaviour framework: the behaviour record and its factories, the
// lifetime test, the edge search and the sounds of the common events.
#include <gtest/gtest.h>

#include "PlayFixtures.h"
#include "ZELBehaviourFactory.h"
#include "ZELSprite.h"

using namespace play_test;

namespace {

// A set holding one 10 x 10 block placed once, at (100, 100), so it shows a single sprite when
// played. TestSet already gives it one distribution, and tests that add or drop distributions
// count from that one.
docwriter::SpriteSet OneBlockSet(const std::string& name) {
    return TestSet(name, {BlockActor(10, 10, 0x0000FF)}, Placed({{100, 100}}));
}

// Null comes back when GetSpriteSet finds no set as well as when the set has no behaviour, so
// callers check the result before using it.
ZELBehaviour* BehaviourOf(ZELScreenSaver& doc, int set) {
    ZELSpriteSet* s = doc.GetSpriteSet(set);
    return s ? s->GetBehaviour() : nullptr;
}

}  // namespace

TEST(BehaviourEdgePoint, FindsWhereTheRayLeavesTheRectangle) {
    // Angles run clockwise from straight up: 0 leaves (320, 240) through the top, 90 through the
    // right side, 180 through the bottom. At 45 degrees the ray rises 240 and moves nearly 240 to
    // the right; 559 rather than 560 shows a fraction cut off, not rounded. 450 is expected on the
    // left like 270, so it is not treated as 90.
    struct Case {
        int32_t x, y, angle;
        POINT expected;
    } cases[] = {{320, 240, 0, {320, 0}},    {320, 240, 90, {640, 240}},  {320, 240, 45, {559, 0}},
                 {320, 240, 180, {320, 480}}, {320, 240, 270, {0, 240}},   {100, 240, 225, {0, 779}},
                 {320, 240, 450, {0, 240}}};
    for (const Case& c : cases) {
        // No expected coordinate is negative, so a call that leaves the point untouched fails in
        // every case.
        POINT out{-1, -1};
        ZELBehaviour::EdgePoint(out, 0, 0, 640, 480, c.x, c.y, c.angle);
        EXPECT_EQ(out.x, c.expected.x) << c.x << "," << c.y << " at " << c.angle;
        EXPECT_EQ(out.y, c.expected.y) << c.x << "," << c.y << " at " << c.angle;
    }
}

TEST(BehaviourRecord, ReadsDistributionsSoundsAndTheHandoverFlag) {
    docwriter::SpriteSet set = OneBlockSet("full");
    docwriter::Distribution shortOne;
    shortOne.featured = true;
    shortOne.featuredIndex = 2;
    shortOne.featuredCount = 4;
    shortOne.fieldCount = 3;  // the mode and everything after it are missing
    // Joins the distribution OneBlockSet already has, hence the count of 2 and the index 1 below.
    set.behaviour->distributions.push_back(shortOne);
    docwriter::SoundEntry entry;
    entry.eventId = 312;
    entry.loopCount = 3;
    set.behaviour->sounds = {entry, entry};
    // Only the event differs: the second entry is a copy and keeps the loop count of 3.
    set.behaviour->sounds[1].eventId = 198;
    set.behaviour->takeOverPositions = true;
    Show show(ShowSettings(640, 480, 32), {set});
    ASSERT_TRUE(show.Ready());
    ZELBehaviour* behaviour = BehaviourOf(show.Document(), 0);
    ASSERT_NE(behaviour, nullptr);
    ASSERT_EQ(behaviour->GetDistributionCount(), 2);
    const ZELActorDistribution::Record& read = behaviour->GetDistribution(1)->GetRecord();
    EXPECT_TRUE(read.featured);
    EXPECT_EQ(read.featuredIndex, 2);
    EXPECT_EQ(read.featuredCount, 4);
    // Fields missing from a short record are no error: mode comes out as 0 and repeatCount as 2,
    // while the fields that were written keep their values.
    EXPECT_EQ(read.mode, 0);
    EXPECT_EQ(read.repeatCount, 2);
    // Two, not five: entries read from the record replace the three the kind builds for itself,
    // which the next test counts.
    EXPECT_EQ(behaviour->GetSounds().GetCount(), 2);
    EXPECT_EQ(behaviour->GetSounds().Find(312)->loopCount, 3);
    EXPECT_EQ(behaviour->GetSounds().Find(202), nullptr);
    EXPECT_TRUE(behaviour->GetTakeOverPositions());
    EXPECT_EQ(show.Document().GetSpriteSet(0)->GetActorCount(), 1);
}

TEST(BehaviourRecord, CountsOfZeroOrLessKeepWhatTheKindBuilt) {
    struct Case {
        const char* what;
        int32_t distributions;
        int32_t sounds;
        int expectedDistributions;
    } cases[] = {{"no distributions", 0, 0, 0}, {"a negative sound count", 1, -1, 1}};
    for (const Case& c : cases) {
        docwriter::SpriteSet set = OneBlockSet(c.what);
        // Starting from the single distribution of OneBlockSet, 0 drops it and 1 keeps it.
        set.behaviour->distributions.resize(size_t(c.distributions));
        // The count is set apart from the entries because a vector cannot have a negative size.
        set.behaviour->declaredSoundCount = c.sounds;
        Show show(ShowSettings(640, 480, 32), {set});
        ASSERT_TRUE(show.Ready()) << c.what;
        ZELBehaviour* behaviour = BehaviourOf(show.Document(), 0);
        ASSERT_NE(behaviour, nullptr) << c.what;
        EXPECT_EQ(behaviour->GetDistributionCount(), c.expectedDistributions) << c.what;
        // The kind's own entries, in its order, without sounds.
        ASSERT_EQ(behaviour->GetSounds().GetCount(), 3) << c.what;
        EXPECT_EQ(behaviour->GetSounds().GetEntry(0)->eventId, 198) << c.what;
        EXPECT_EQ(behaviour->GetSounds().GetEntry(2)->eventId, 313) << c.what;
    }
}

// The set of an unknown kind loads without a behaviour and plays nothing;
// the sets after it play, and the identifier is reported once.
TEST(BehaviourRecord, AnUnknownClassIdentifierSkipsTheRecordAndIsReportedOnce) {
    docwriter::SpriteSet unknown = OneBlockSet("unknown");
    unknown.behaviour->classId = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                  0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
    // The loader cannot interpret these 64 filler bytes, yet must step over exactly that many, or
    // whatever follows them would be misread.
    unknown.behaviour->kindRecord = std::vector<uint8_t>(64, 0xEE);
    // A second actor makes the count of 2 below differ from what OneBlockSet gives, so it shows
    // that the set's own actors survive the skipped record.
    unknown.actors.push_back(BlockActor(5, 5, 0xFF0000));
    // Capturing starts before the show loads, and the inner block destroys the show before the
    // text is fetched, so messages from loading, playing and teardown all count.
    testing::internal::CaptureStderr();
    {
        // The unknown kind appears twice, as sets 0 and 2; with a single one, reporting it only
        // once would prove nothing.
        Show show(ShowSettings(640, 480, 32), {unknown, OneBlockSet("known"), unknown});
        ASSERT_TRUE(show.Ready());
        EXPECT_EQ(BehaviourOf(show.Document(), 0), nullptr);
        EXPECT_EQ(show.Document().GetSpriteSet(0)->GetActorCount(), 2);
        ASSERT_EQ(show.Document().GetSpriteSetCount(), 3);
        show.View().Start();
        show.FrameAt(40);
        EXPECT_TRUE(show.View().GetSprites(0).empty());
        EXPECT_EQ(show.View().GetSprites(1).size(), 1u);
        show.View().Stop();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    // The first three groups are little-endian numbers, so bytes 01 02 03 04 print as 04030201 and
    // 05 06 as 0605; the last eight bytes print in their stored order.
    const std::string id = "04030201-0605-0807-090a-0b0c0d0e0f10";
    ASSERT_NE(errors.find(id), std::string::npos) << errors;
    // The first and the last match share a position only if the text occurs once; the assertion
    // before this rules out both being npos.
    EXPECT_EQ(errors.find(id), errors.rfind(id)) << errors;
}

TEST(BehaviourFactory, TheFirstRegisteredFactoryOfAnIdentifierMakesTheKind) {
    // Puts the kind's usual factory, with name number 0, in place ahead of the second one, so the
    // result does not depend on which tests ran before.
    ZELRegisterTestBehaviour();
    auto make = [](const ZELBehaviourId& id) -> ZELBehaviour* { return new ZELTestBehaviour(id); };
    // Same identifier, but name number 1, so the number alone tells which factory was found.
    ZELBehaviourFactory later(ZELTestBehaviour::kId, 1, make);
    ZELBehaviourFactory::Register(&later);
    ZELBehaviourFactory* found = ZELBehaviourFactory::Find(ZELTestBehaviour::kId);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, &later);
    EXPECT_EQ(found->GetNameNumber(), 0);
}

TEST(BehaviourSprites, LifetimesAndTheEndlessRunningSound) {
    docwriter::Actor timed = BlockActor(10, 10, 0x00FF00);
    timed.hasLifetime = true;
    timed.fixedLifetime = 1;
    timed.lifetimeMs = 500;
    docwriter::SpriteSet set = TestSet("timed", {timed, BlockActor(10, 10, 0x0000FF)}, Placed({{50, 50}, {80, 80}}));
    docwriter::SoundEntry running;
    running.eventId = 198;
    running.loopCount = 2;
    set.behaviour->sounds = {running};
    Show show(ShowSettings(640, 480, 32), {set});
    ASSERT_TRUE(show.Ready());
    ZELSpriteSet* spriteSet = show.Document().GetSpriteSet(0);
    ZELBehaviour* behaviour = spriteSet->GetBehaviour();

    // The sprites are built by hand instead of by the view, so the test chooses the start time and
    // the time of each check itself.
    ZELSprite mortal(&show.View(), spriteSet->GetActor(0), show.View().GetSession());
    mortal.Initialise(show.View().GetRoot());
    mortal.StartAnimation(1000, true);
    // Started at 1000 with 500 ms to live: an age of exactly 500 still counts as alive, 501 does
    // not.
    EXPECT_TRUE(behaviour->IsAlive(&mortal, 1500));
    EXPECT_FALSE(behaviour->IsAlive(&mortal, 1501));
    ZELSprite forever(&show.View(), spriteSet->GetActor(1), show.View().GetSession());
    forever.Initialise(show.View().GetRoot());
    forever.StartAnimation(1000, true);
    // A lifetime of -1 means no limit, so the age is not held against this sprite.
    EXPECT_EQ(forever.GetLifetime(), -1);
    EXPECT_TRUE(behaviour->IsAlive(&forever, 1000000));

    behaviour->PlaySound(&show.View(), ZELBehaviour::kRunningSound);
    // Playing the running sound changes the stored entry itself: the loop count of 2 from the
    // record has become -1, which repeats without end.
    EXPECT_EQ(behaviour->GetSounds().Find(198)->loopCount, -1);
}
