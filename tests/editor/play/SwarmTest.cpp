// The swarm kind: leaders placed inside the edge bands and turning back in
// them at the full turn limit (seed 1: 41 picks the actor, 18467 % 360 =
// 107 degrees, 64 + 6334 % 576 = 638 and 48 + 26500 % 432 = 196), the
// followers' leaders in rotation, and followers finding a new leader, or
// becoming leaders, when theirs are gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "KindFixtures.h"
#include "ZELBehaviourSwarm.h"
#include "docwriter/SwarmRecord.h"

using namespace play_test;

namespace {

docwriter::SwarmRecord Swarm(int32_t leaders, int32_t followers) {
    docwriter::SwarmRecord r;  // the defaults of a new behaviour, written out
    r.leaderCount = leaders;
    r.followerCount = followers;
    return r;
}

docwriter::SpriteSet SwarmSet(const docwriter::SwarmRecord& r, std::vector<docwriter::Actor> actors) {
    return KindSet(docwriter::kSwarmBehaviour, docwriter::EncodeSwarm(r), std::move(actors));
}

docwriter::Actor Mortal(int32_t lifetime) {
    docwriter::Actor actor = BlockActor(8, 8, 0x00FFFF);
    actor.hasLifetime = true;
    actor.fixedLifetime = 1;
    actor.lifetimeMs = lifetime;
    return actor;
}

// Actors taken in turn, one after the other.
docwriter::SpriteSet InTurn(docwriter::SpriteSet set) {
    docwriter::Distribution& d = set.behaviour->distributions.front();
    d.mode = 1;
    d.repeatCount = 1;
    d.cycleLength = 1000000;
    return set;
}

std::vector<int32_t> LeadersOfFollowers(const ZELBehaviourSwarm& swarm) {
    std::vector<int32_t> serials;
    for (const auto& f : swarm.GetFollowers()) serials.push_back(f.leaderSerial);
    return serials;
}

}  // namespace

// In the right band heading 107 degrees the leader turns clockwise by the
// limit each update: 1.8675 + 0.2618 = 2.1293 radians, then 2.3911;
// x += 101 x 15 x sin(h) x 0.0125 and y -= the same with cos(h).
TEST(Swarm, ALeaderInTheRightBandTurnsBackAtTheLimit) {
    Show show(ShowSettings(640, 480, 32), {SwarmSet(Swarm(1, 0), {BlockActor(8, 8, 0x00FFFF)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* swarm = KindOf<ZELBehaviourSwarm>(show);
    ASSERT_NE(swarm, nullptr);
    ZELSprite* sprite = OnlySprite(show);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().x, 638);
    EXPECT_EQ(sprite->GetPosition().y, 196);
    EXPECT_EQ(sprite->GetAngle(), 107);

    show.FrameAt(100);
    ZELBehaviourSwarm::Member leader = swarm->GetLeaders().at(0);
    EXPECT_NEAR(leader.turnRate, 0.2617993950843811, 1e-12);
    EXPECT_NEAR(leader.heading, 2.1293017223066033, 1e-9);
    EXPECT_NEAR(leader.x, 654.0599104709945, 1e-6);
    EXPECT_NEAR(leader.y, 206.03534662648195, 1e-6);
    EXPECT_EQ(sprite->GetPosition().x, 654);
    EXPECT_EQ(sprite->GetAngle(), 121);

    show.FrameAt(200);
    leader = swarm->GetLeaders().at(0);
    EXPECT_NEAR(leader.heading, 2.3911011173909844, 1e-9);
    EXPECT_NEAR(leader.x, 666.9752538307789, 1e-6);
    EXPECT_NEAR(leader.y, 219.88535789538977, 1e-6);
}

// Margin 20 of half of 640 x 480: bands of 64 and 48 pixels.
TEST(Swarm, NewLeadersStartInsideTheBandsAndFollowersTakeThemInRotation) {
    Show show(ShowSettings(640, 480, 32), {SwarmSet(Swarm(40, 0), {BlockActor(8, 8, 0x00FFFF)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* swarm = KindOf<ZELBehaviourSwarm>(show);
    ASSERT_NE(swarm, nullptr);
    ASSERT_EQ(swarm->GetLeaders().size(), 40u);
    for (const auto& leader : swarm->GetLeaders()) {
        EXPECT_GE(leader.x, 64);
        EXPECT_LE(leader.x, 639);
        EXPECT_GE(leader.y, 48);
        EXPECT_LE(leader.y, 479);
    }

    Show paired(ShowSettings(640, 480, 32), {SwarmSet(Swarm(3, 10), {BlockActor(8, 8, 0x00FFFF)})});
    ASSERT_TRUE(paired.Ready());
    BeginSeeded(paired);
    swarm = KindOf<ZELBehaviourSwarm>(paired);
    ASSERT_NE(swarm, nullptr);
    std::vector<int32_t> leaderSerials;
    for (const auto& leader : swarm->GetLeaders()) leaderSerials.push_back(leader.serial);
    ASSERT_EQ(leaderSerials.size(), 3u);
    std::vector<int32_t> expected;
    for (int i : {1, 2, 0, 1, 2, 0, 1, 2, 0, 1}) expected.push_back(leaderSerials[size_t(i)]);
    EXPECT_EQ(LeadersOfFollowers(*swarm), expected);
}

// Leaders L0 (mortal) and L1; followers F0 (mortal) on L1 and F1 on L0.
// When L0 dies F1 takes the next leader in rotation, the only one left.
TEST(Swarm, AFollowerOfADeadLeaderTakesTheNextOne) {
    Show show(ShowSettings(640, 480, 32),
              {InTurn(SwarmSet(Swarm(2, 2), {Mortal(150), BlockActor(8, 8, 0x00FFFF)}))});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* swarm = KindOf<ZELBehaviourSwarm>(show);
    ASSERT_NE(swarm, nullptr);
    const std::vector<ZELBehaviourSwarm::Member> leaders = swarm->GetLeaders();
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(LeadersOfFollowers(*swarm), (std::vector<int32_t>{leaders[1].serial, leaders[0].serial}));

    show.FrameAt(100);
    show.FrameAt(200);
    ASSERT_EQ(swarm->GetLeaders().size(), 1u);
    EXPECT_EQ(swarm->GetLeaders()[0].serial, leaders[1].serial);
    ASSERT_EQ(swarm->GetFollowers().size(), 1u);
    EXPECT_EQ(LeadersOfFollowers(*swarm), (std::vector<int32_t>{leaders[1].serial}));
    EXPECT_FALSE(swarm->GetFollowers()[0].isLeader);
    EXPECT_EQ(show.View().GetSprites(0).size(), 2u);
}

TEST(Swarm, FollowersWithoutAnyLeaderBecomeLeaders) {
    Show show(ShowSettings(640, 480, 32), {SwarmSet(Swarm(0, 5), {BlockActor(8, 8, 0x00FFFF)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* swarm = KindOf<ZELBehaviourSwarm>(show);
    ASSERT_NE(swarm, nullptr);
    ASSERT_EQ(swarm->GetFollowers().size(), 5u);
    for (const auto& f : swarm->GetFollowers()) EXPECT_FALSE(f.isLeader);
    show.FrameAt(100);
    for (const auto& f : swarm->GetFollowers()) EXPECT_TRUE(f.isLeader);
}

// Margins that leave no room for the random start place leaders on the
// band's inner edge instead of dividing by zero; huge counts are cut.
TEST(Swarm, MarginsWithoutRoomAndHugeCountsStillPlay) {
    docwriter::SwarmRecord r = Swarm(2, 1);
    r.margin = 200;
    Show show(ShowSettings(640, 480, 32), {SwarmSet(r, {BlockActor(8, 8, 0x00FFFF)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* swarm = KindOf<ZELBehaviourSwarm>(show);
    ASSERT_NE(swarm, nullptr);
    ASSERT_EQ(swarm->GetLeaders().size(), 2u);
    EXPECT_EQ(swarm->GetLeaders()[0].x, 640.0);
    EXPECT_EQ(swarm->GetLeaders()[0].y, 480.0);
    show.FrameAt(100);
    show.View().Stop();

    Show huge(ShowSettings(640, 480, 32), {SwarmSet(Swarm(2000000000, 2000000000), {BlockActor(2, 2, 0x00FFFF)})});
    ASSERT_TRUE(huge.Ready());
    BeginSeeded(huge);
    // The view makes no more than 10,000 sprites for a set: the followers find no room.
    auto* crowd = KindOf<ZELBehaviourSwarm>(huge);
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->GetLeaders().size(), size_t(ZELBehaviourSwarm::kMaxSprites));
    EXPECT_EQ(crowd->GetFollowers().size(), 0u);
    huge.FrameAt(100);
}
