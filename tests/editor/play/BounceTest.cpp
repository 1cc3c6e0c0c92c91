// The bouncing kind: its throw and flight against positions worked out by
// hand (seed 1: 41 picks the actor, 18467 % 640 and 6334 % 480 place the
// sprite at (547, 94), 26500 % 360 = 220 degrees gives vx = -19.2836 and
// vy = -22.9813 speed units, 0.02 pixels per ms each), the edges, gravity
// and coming to rest, bouncing off one another, the hand-over and sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "KindFixtures.h"
#include "ZELBehaviourBounce.h"

using namespace play_test;

namespace {

// One 40 x 20 sprite thrown from a random point, no gravity, no collisions.
docwriter::BounceRecord Plain() {
    docwriter::BounceRecord r;
    r.spriteCount = 1;
    r.enterFromEdges = false;
    r.gravityDirection = 0;
    r.speed = 30;
    r.rotate = true;
    r.collide = false;
    return r;
}

docwriter::SpriteSet Bounce(const docwriter::BounceRecord& r, int32_t width = 40, int32_t height = 20,
                            bool takeOver = false) {
    return KindSet(docwriter::kBounceBehaviour, docwriter::EncodeBounce(r), {BlockActor(width, height, 0x0000FF)},
                   takeOver);
}

// Frames every 16 ms from `from` (exclusive) to `to`.
void StepTo(Show& show, DWORD from, DWORD to) {
    for (DWORD t = from + 16; t <= to; t += 16) show.FrameAt(t);
}

}  // namespace

TEST(Bounce, OneLongStepAndManyShortOnesFollowTheThrow) {
    Show once(ShowSettings(640, 480, 32), {Bounce(Plain())});
    ASSERT_TRUE(once.Ready());
    BeginSeeded(once);
    ZELSprite* sprite = OnlySprite(once);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().x, 547);
    EXPECT_EQ(sprite->GetPosition().y, 94);
    once.FrameAt(100);
    EXPECT_EQ(sprite->GetPosition().x, 508);
    EXPECT_EQ(sprite->GetPosition().y, 48);
    EXPECT_EQ(sprite->GetAngle(), -40);

    // Every 16 ms: off the top edge once y < 10 (the half height), then on.
    struct Checkpoint {
        DWORD t;
        LONG x, y;
        int32_t angle;
    } checkpoints[] = {{16, 540, 86, -40}, {96, 509, 49, -40}, {496, 355, 145, -139}, {992, 164, 373, -139}};
    Show stepped(ShowSettings(640, 480, 32), {Bounce(Plain())});
    ASSERT_TRUE(stepped.Ready());
    BeginSeeded(stepped);
    sprite = OnlySprite(stepped);
    ASSERT_NE(sprite, nullptr);
    DWORD t = 0;
    for (const Checkpoint& c : checkpoints) {
        StepTo(stepped, t, c.t);
        t = c.t;
        EXPECT_EQ(sprite->GetPosition().x, c.x) << "t=" << c.t;
        EXPECT_EQ(sprite->GetPosition().y, c.y) << "t=" << c.t;
        EXPECT_EQ(sprite->GetAngle(), c.angle) << "t=" << c.t;
    }
}

TEST(Bounce, SoundsAtTheStartAnEdgeAndTheStop) {
    Show show(ShowSettings(640, 480, 32), {Bounce(Plain())});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    EXPECT_EQ(show.Sounds(), (std::vector<std::string>{"play 312", "play 198"}));
    StepTo(show, 0, 176);  // y = 94 - 7.354 a step stays above 10 up to here
    EXPECT_EQ(show.Sounds().size(), 2u);
    show.FrameAt(192);
    EXPECT_EQ(show.Sounds().back(), "play 202");
    show.View().Stop();
    EXPECT_EQ(show.Sounds(),
              (std::vector<std::string>{"play 312", "play 198", "play 202", "play 313", "stop 198"}));
}

// Pulled down by 5 a step: moving up slows by 1.1 x 5 = 5.5, moving down
// speeds up by 5. vy: -22.9813, -17.4813, -11.9813, -6.4813, -0.9813, then
// 4.5187 and 9.5187; y adds 0.32 vy each 16 ms step.
TEST(Bounce, GravityDownSlowsTheRiseMoreThanItSpeedsTheFall) {
    docwriter::BounceRecord r = Plain();
    r.gravityDirection = 1;
    r.gravity = 5.0f;
    Show show(ShowSettings(640, 480, 32), {Bounce(r)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELSprite* sprite = OnlySprite(show);
    ASSERT_NE(sprite, nullptr);
    const LONG expectedY[] = {86, 81, 77, 75, 74, 76};
    for (int i = 0; i < 6; ++i) {
        show.FrameAt(DWORD(16 * (i + 1)));
        EXPECT_EQ(sprite->GetPosition().y, expectedY[i]) << "step " << i + 1;
    }
    EXPECT_EQ(sprite->GetPosition().x, 509);  // sideways motion is left alone
    ZELBehaviourBounce* kind = KindOf<ZELBehaviourBounce>(show);
    ASSERT_NE(kind, nullptr);
    EXPECT_NEAR(kind->GetMotions()[0].vy, 9.5187f, 1e-3f);
}

// A sprite that lands with less than three times gravity rests, plays the
// gravity-side sound, and the scene starts over restartDelay after the
// update that found everything resting: never with a delay of 0.
TEST(Bounce, SpritesComeToRestAndTheSceneStartsOverAfterTheDelay) {
    for (int32_t delay : {0, 5000}) {
        docwriter::BounceRecord r = Plain();
        r.gravityDirection = 1;
        r.gravity = 10.0f;
        r.restartDelay = delay;
        Show show(ShowSettings(640, 480, 32), {Bounce(r)});
        ASSERT_TRUE(show.Ready());
        BeginSeeded(show);
        ZELBehaviourBounce* kind = KindOf<ZELBehaviourBounce>(show);
        ASSERT_NE(kind, nullptr);
        DWORD t = 0;
        while (kind->GetSettledTime() == 0 && t < 20000) show.FrameAt(t += 48);
        ASSERT_NE(kind->GetSettledTime(), 0) << "delay " << delay;
        const int32_t settled = kind->GetSettledTime();
        EXPECT_EQ(settled, int32_t(t));
        ZELSprite* sprite = OnlySprite(show);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->GetPosition().y, 470) << "resting on the bottom edge";
        EXPECT_TRUE(kind->GetMotions()[0].settled);
        EXPECT_NE(std::find(show.Sounds().begin(), show.Sounds().end(), "play 204"), show.Sounds().end());
        const POINT rest = sprite->GetPosition();
        // The first update past settled + 5000 starts over; one at exactly
        // that time does not.
        for (DWORD at = t + 200; at < DWORD(settled + 5000); at += 200) show.FrameAt(at);
        show.FrameAt(DWORD(settled + 5000));
        EXPECT_EQ(show.View().GetSprites(0).front()->GetPosition().x, rest.x);
        EXPECT_EQ(show.View().GetSprites(0).front()->GetPosition().y, rest.y);
        EXPECT_EQ(kind->GetSettledTime(), settled);
        show.FrameAt(DWORD(settled + 5048));
        if (delay == 0) {
            EXPECT_EQ(kind->GetSettledTime(), settled) << "a delay of 0 never starts over";
            EXPECT_TRUE(kind->GetMotions()[0].settled);
        } else {
            EXPECT_EQ(kind->GetSettledTime(), 0);
            ASSERT_EQ(kind->GetMotions().size(), 1u);
            EXPECT_FALSE(kind->GetMotions()[0].settled);
        }
    }
}

TEST(Bounce, ASpriteTooBigForTheScreenIsHeldAtItsMiddle) {
    struct Case {
        int32_t width, height;
        bool heldX, heldY;
    } cases[] = {{700, 20, true, false}, {40, 500, false, true}};
    for (const Case& c : cases) {
        Show show(ShowSettings(640, 480, 32), {Bounce(Plain(), c.width, c.height)});
        ASSERT_TRUE(show.Ready());
        BeginSeeded(show);
        show.FrameAt(16);
        ZELBehaviourBounce* kind = KindOf<ZELBehaviourBounce>(show);
        ASSERT_NE(kind, nullptr);
        const ZELBehaviourBounce::Motion m = kind->GetMotions()[0];
        if (c.heldX) {
            EXPECT_EQ(m.x, 320.0f) << c.width;
            EXPECT_EQ(m.vx, 0.0f) << c.width;
        }
        if (c.heldY) {
            EXPECT_EQ(m.y, 240.0f) << c.height;
            EXPECT_EQ(m.vy, 0.0f) << c.height;
        }
    }
}

// Two sprites handed over by a placing set meet at once. Sprites wider than
// the screen share x = 320, so they are pushed apart vertically by the two
// half heights (10 + 10); sprites taller than it share y = 240, a level
// line, pushed apart the same way by 250 + 250. The newer sprite (the
// second position) moves first and is the one pushed.
TEST(Bounce, HandedOverSpritesThatMeetArePushedApartAndSound) {
    struct Case {
        const char* what;
        int32_t width, height;
        POINT first, second;
        LONG pushedY;
    } cases[] = {{"same x", 700, 20, {320, 240}, {320, 250}, 260},
                 {"level line", 20, 500, {300, 240}, {310, 240}, 740}};
    for (const Case& c : cases) {
        docwriter::BounceRecord r = Plain();
        r.spriteCount = 2;
        r.collide = true;
        r.rotate = false;
        docwriter::SpriteSet placing =
            TestSet("placing", {BlockActor(c.width, c.height, 0x00FF00)}, Placed({{c.first.x, c.first.y},
                                                                                  {c.second.x, c.second.y}}));
        Show show(Timed(0, 1000), {placing, Bounce(r, c.width, c.height, true)});
        ASSERT_TRUE(show.Ready()) << c.what;
        BeginSeeded(show);
        for (DWORD t = 200; t <= 1000; t += 200) show.FrameAt(t);
        std::vector<ZELSprite*> sprites = show.View().GetSprites(1);
        ASSERT_EQ(sprites.size(), 2u) << c.what;
        // Newest first: the second position heads the list.
        EXPECT_EQ(sprites[0]->GetPosition().x, c.second.x) << c.what;
        EXPECT_EQ(sprites[0]->GetPosition().y, c.second.y) << c.what;
        EXPECT_EQ(sprites[1]->GetPosition().x, c.first.x) << c.what;
        show.FrameAt(1016);
        EXPECT_EQ(sprites[0]->GetPosition().y, c.pushedY) << c.what;
        EXPECT_NE(std::find(show.Sounds().begin(), show.Sounds().end(), "play 203"), show.Sounds().end())
            << c.what;
    }
}

TEST(Bounce, EnteringFromTheEdgesStartsOutsideTheScreen) {
    docwriter::BounceRecord r = Plain();
    r.enterFromEdges = true;
    r.spriteCount = 12;
    Show show(ShowSettings(640, 480, 32), {Bounce(r)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(sprites.size(), 12u);
    for (ZELSprite* sprite : sprites) {
        const RECT b = sprite->GetBounds();
        const bool outside = b.bottom <= 0 || b.top >= 480 || b.right <= 0 || b.left >= 640;
        EXPECT_TRUE(outside) << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    }
}
