// The banner kind: home positions of each placement, the entry slide from
// the edge behind its direction, the exit timed by the set's end or by the
// hold, the repeat with a delayed entry, and its sounds. One 40 x 20
// sprite on 640 x 480, so the sprite's rectangle about its position is
// (-20, -10, 20, 10) and the travel rectangle (-20, -10, 660, 490).
#include <gtest/gtest.h>

#include <algorithm>

#include "KindFixtures.h"
#include "ZELBehaviourBanner.h"

using namespace play_test;

namespace {

docwriter::SpriteSet Banner(const docwriter::BannerRecord& r) {
    return KindSet(docwriter::kBannerBehaviour, docwriter::EncodeBanner(r), {BlockActor(40, 20, 0xFFFFFF)});
}

POINT At(Show& show) {
    ZELSprite* sprite = OnlySprite(show);
    return sprite ? sprite->GetPosition() : POINT{-1, -1};
}

// Frames every `step` ms after `from` up to `to`.
void PlayTo(Show& show, DWORD from, DWORD to, DWORD step = 125) {
    for (DWORD t = from + step; t <= to; t += step) show.FrameAt(t);
}

}  // namespace

TEST(Banner, EachPlacementPutsTheSpriteAtItsHome) {
    struct Case {
        int32_t placement, x, y;
        POINT home;
    } cases[] = {{10, 0, 0, {320, 240}},   {1, 100, 50, {120, 60}},   {0, 5, 7, {25, 17}},
                 {0x10 | 0x04, 0, 0, {620, 470}}, {0x08 | 0x04, 0, -30, {320, 440}}, {0x10 | 0x02, -8, 0, {612, 240}}};
    for (const Case& c : cases) {
        docwriter::BannerRecord r;
        r.placement = c.placement;
        r.x = c.x;
        r.y = c.y;
        Show show(ShowSettings(640, 480, 32), {Banner(r)});
        ASSERT_TRUE(show.Ready());
        BeginSeeded(show);
        show.FrameAt(40);
        EXPECT_EQ(At(show).x, c.home.x) << "placement " << c.placement;
        EXPECT_EQ(At(show).y, c.home.y) << "placement " << c.placement;
    }
}

// The sprite is made, and moved once, before the start sounds: its first
// entry and arrival sound first.
TEST(Banner, WithoutMovementItSitsAtHomeFromTheStart) {
    Show show(ShowSettings(640, 480, 32), {Banner(docwriter::BannerRecord{})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    EXPECT_EQ(At(show).x, 320);
    EXPECT_EQ(At(show).y, 240);
    EXPECT_EQ(show.Sounds(), (std::vector<std::string>{"play 314", "play 316", "play 312", "play 198"}));
    show.FrameAt(100);
    EXPECT_EQ(show.Sounds().size(), 4u);
    show.View().Stop();
    EXPECT_EQ(show.Sounds().back(), "stop 198");
    EXPECT_TRUE(show.View().GetSprites(0).empty());
}

TEST(Banner, TheEntrySlidesInFromTheEdgeBehindItsDirectionAndNeverLeavesWithoutAnEnd) {
    docwriter::BannerRecord r;
    r.entryDuration = 1000;
    r.entryDirection = 270;
    Show show(ShowSettings(640, 480, 32), {Banner(r)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELBehaviourBanner* kind = KindOf<ZELBehaviourBanner>(show);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->GetEntryPoint().x, 660);
    EXPECT_EQ(kind->GetEntryPoint().y, 240);
    EXPECT_EQ(At(show).x, 660);
    struct Checkpoint {
        DWORD t;
        LONG x;
    } checkpoints[] = {{250, 575}, {500, 490}, {1000, 320}};
    DWORD t = 0;
    for (const Checkpoint& c : checkpoints) {
        PlayTo(show, t, c.t);
        t = c.t;
        EXPECT_EQ(At(show).x, c.x) << "t=" << c.t;
        EXPECT_EQ(At(show).y, 240) << "t=" << c.t;
        EXPECT_EQ(kind->GetPhase(), ZELBehaviourBanner::kEntering) << "t=" << c.t;
    }
    EXPECT_EQ(std::count(show.Sounds().begin(), show.Sounds().end(), "play 316"), 0);
    show.FrameAt(1125);
    EXPECT_EQ(kind->GetPhase(), ZELBehaviourBanner::kHolding);
    EXPECT_EQ(show.Sounds().back(), "play 316");
    // An open end time and no exit after the hold: it stays for good.
    PlayTo(show, 1125, 3125, 200);
    EXPECT_EQ(kind->GetPhase(), ZELBehaviourBanner::kHolding);
    EXPECT_EQ(At(show).x, 320);
}

// In order (mode 0) one set gets the slot's end, 5000: the exit starts at
// the first update after 5000 - 1000 and reaches (660, 240) at the end. The
// set started again for the next pass enters without the first-entry sound.
TEST(Banner, TheExitEndsWithTheSetsSlotAndARestartedSetEntersSilently) {
    docwriter::BannerRecord r;
    r.exitDuration = 1000;
    r.exitDirection = 90;
    Show show(Timed(0, 5000), {Banner(r)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELBehaviourBanner* kind = KindOf<ZELBehaviourBanner>(show);
    ASSERT_NE(kind, nullptr);
    PlayTo(show, 0, 4000, 200);
    EXPECT_EQ(kind->GetPhase(), ZELBehaviourBanner::kHolding);
    EXPECT_EQ(At(show).x, 320);
    show.FrameAt(4100);
    EXPECT_EQ(kind->GetPhase(), ZELBehaviourBanner::kExiting);
    EXPECT_EQ(show.Sounds().back(), "play 315");
    show.FrameAt(4300);
    show.FrameAt(4500);
    EXPECT_EQ(At(show).x, 490);
    show.Sounds().clear();
    PlayTo(show, 4500, 5000, 100);
    EXPECT_EQ(At(show).x, 320);
    EXPECT_EQ(show.Sounds(),
              (std::vector<std::string>{"play 313", "stop 198", "play 316", "play 312", "play 198"}));
}

// Delayed by 500 ms, in over 1000 ms, held 1000 ms, out over 1000 ms, then
// round again: hidden until 500, home after 1500, leaving after 2500 and
// gone after 3500, when the next entry begins hidden.
TEST(Banner, ADelayedEntryWithAnExitAfterTheHoldRepeats) {
    docwriter::BannerRecord r;
    r.entryDuration = 1000;
    r.entryDirection = 270;
    r.delayEntry = true;
    r.entryDelay = 500;
    r.exitDuration = 1000;
    r.exitDirection = 90;
    r.exitAfterHold = true;
    r.holdTime = 1000;
    Show show(ShowSettings(640, 480, 32), {Banner(r)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELBehaviourBanner* kind = KindOf<ZELBehaviourBanner>(show);
    ASSERT_NE(kind, nullptr);
    ZELSprite* sprite = OnlySprite(show);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->IsVisible());
    struct Checkpoint {
        DWORD t;
        int32_t phase;
        bool visible;
        LONG x;
    } checkpoints[] = {{400, 1, false, -1},  {500, 1, true, 660},  {1000, 1, true, 490}, {1600, 2, true, 320},
                       {2500, 2, true, 320}, {2600, 3, true, 354}, {3500, 3, true, 660}, {3600, 1, true, 660},
                       {3700, 1, false, -1}};
    DWORD t = 0;
    for (const Checkpoint& c : checkpoints) {
        PlayTo(show, t, c.t, 100);
        t = c.t;
        EXPECT_EQ(kind->GetPhase(), c.phase) << "t=" << c.t;
        EXPECT_EQ(sprite->IsVisible(), c.visible) << "t=" << c.t;
        if (c.x >= 0) {
            EXPECT_EQ(sprite->GetPosition().x, c.x) << "t=" << c.t;
        }
    }
    EXPECT_EQ(std::count(show.Sounds().begin(), show.Sounds().end(), "play 314"), 2);
    EXPECT_EQ(std::count(show.Sounds().begin(), show.Sounds().end(), "play 315"), 1);
}
