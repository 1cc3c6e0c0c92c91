// The blank kind: angles and places drawn with seed 1 (41 picks the actor,
// then the angle's draws, then x and y), the imprint passes, the stamp
// left on the background and the new sprite elsewhere, restoring the
// background on stop, sprites that simply die without imprinting, and
// its sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "KindFixtures.h"
#include "ZELBehaviourBlank.h"

using namespace play_test;

namespace {

constexpr uint32_t kBackground = 0x402000;  // blue 0x40, green 0x20

docwriter::BlankRecord Settled() {
    docwriter::BlankRecord r;
    r.spriteCount = 1;
    r.imprint = true;
    r.interval = 300;
    r.angle = -1;
    r.angleVariation = 0;
    r.randomStartFrame = false;
    r.restoreOnStop = false;
    return r;
}

// A green 40 x 20 block shown for 4 x 100 ms.
docwriter::Actor Green400() {
    docwriter::Actor actor;
    for (int i = 0; i < 4; ++i) actor.frames.push_back(Block(40, 20, 0x00FF00));
    return actor;
}

docwriter::SpriteSet Blank(const docwriter::BlankRecord& r, docwriter::Actor actor = Green400()) {
    return KindSet(docwriter::kBlankBehaviour, docwriter::EncodeBlank(r), {std::move(actor)});
}

bool IsGreen(const testing_support::RgbImage& image, int x, int y) {
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return image.rgb[i] == 0 && image.rgb[i + 1] == 0xFF && image.rgb[i + 2] == 0;
}

bool IsBackground(const testing_support::RgbImage& image, int x, int y) {
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return image.rgb[i] == 0 && image.rgb[i + 1] == 0x20 && image.rgb[i + 2] == 0x40;
}

void PlayTo(Show& show, DWORD from, DWORD to, DWORD step = 100) {
    for (DWORD t = from + step; t <= to; t += step) show.FrameAt(t);
}

}  // namespace

// 18467 % 359 = 158; 18467 % 60 = 47 and 10 + 47 - 30 = 27; 18467 % 200 =
// 67 and 0 + 67 - 100 = -33, wrapped to 327. The place follows: 6334 % 640,
// 26500 % 480.
TEST(Blank, AnglesAndPlacesAreDrawnInTheirOrder) {
    struct Case {
        int32_t angle, variation, expected;
    } cases[] = {{400, 0, 158}, {10, 30, 27}, {0, 100, 327}, {-5, 0, 0}, {45, 0, 45}};
    for (const Case& c : cases) {
        docwriter::BlankRecord r = Settled();
        r.imprint = false;
        r.angle = c.angle;
        r.angleVariation = c.variation;
        Show show(ShowSettings(640, 480, 32), {Blank(r)});
        ASSERT_TRUE(show.Ready());
        BeginSeeded(show);
        ZELSprite* sprite = OnlySprite(show);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetAngle(), c.expected) << c.angle << " +- " << c.variation;
        const bool drewAngle = c.angle >= 360 || c.variation > 0;
        EXPECT_EQ(sprite->GetPosition().x, drewAngle ? 6334 % 640 : 18467 % 640) << c.angle;
        EXPECT_EQ(sprite->GetPosition().y, drewAngle ? 26500 % 480 : 6334 % 480) << c.angle;
    }
}

// The sprite at (547, 94), made at 0, has played its 400 ms by the pass at
// 600 (the pass at 300 is too early): it is stamped there, and the new
// sprite, made at the last update's time, goes to 26500 % 640, 19169 % 480
// (the distribution's cycle of no picks draws only for the first).
TEST(Blank, APlayedSpriteIsStampedOnTheBackgroundAndReplaced) {
    Show show(ShowSettings(640, 480, 32, kBackground), {Blank(Settled())});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELSprite* first = OnlySprite(show);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPosition().x, 547);
    EXPECT_EQ(first->GetPosition().y, 94);
    PlayTo(show, 0, 500);
    ASSERT_EQ(show.View().GetSprites(0).size(), 1u);
    EXPECT_EQ(show.View().GetSprites(0).front(), first) << "the pass at 300 came too early";
    show.FrameAt(600);
    ZELSprite* second = OnlySprite(show);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPosition().x, 260);
    EXPECT_EQ(second->GetPosition().y, 449);
    EXPECT_EQ(second->GetAnimationStart(), 500);
    const testing_support::RgbImage frame = show.Screen().LastFrame();
    ASSERT_EQ(frame.width, 640);
    EXPECT_TRUE(IsGreen(frame, 547, 94)) << "the stamp stays where the sprite was";
    EXPECT_TRUE(IsGreen(frame, 528, 85));
    EXPECT_TRUE(IsBackground(frame, 547, 110));
    EXPECT_EQ(show.Sounds(), (std::vector<std::string>{"play 312", "play 198", "play 318", "play 317"}));
    show.FrameAt(700);
    EXPECT_EQ(show.Sounds().back(), "play 318");
}

// In order (mode 0), the blank set stops at 1000 and a placing set follows:
// with restoreOnStop the stamp is wiped at the stop, without it it stays.
TEST(Blank, RestoringOnStopWipesTheStamps) {
    for (bool restore : {true, false}) {
        docwriter::BlankRecord r = Settled();
        r.restoreOnStop = restore;
        docwriter::SpriteSet after = TestSet("after", {BlockActor(10, 10, 0x0000FF)}, Placed({{20, 20}}));
        docwriter::Document doc = Timed(0, 1000);
        docwriter::Background fill;
        fill.colour = kBackground;
        doc.background = docwriter::BackgroundLayer(fill);
        Show show(doc, {Blank(r), after});
        ASSERT_TRUE(show.Ready());
        BeginSeeded(show);
        PlayTo(show, 0, 900);
        EXPECT_TRUE(IsGreen(show.Screen().LastFrame(), 547, 94)) << restore;
        show.FrameAt(1000);
        show.FrameAt(1100);
        const testing_support::RgbImage frame = show.Screen().LastFrame();
        EXPECT_EQ(IsBackground(frame, 547, 94), restore) << restore;
        EXPECT_EQ(IsGreen(frame, 547, 94), !restore) << restore;
    }
}

// Without imprinting nothing is ever replaced: a sprite that lives 500 ms
// leaves an empty screen, and no imprint sound plays.
TEST(Blank, WithoutImprintingDeadSpritesLeaveTheScreenEmpty) {
    docwriter::BlankRecord r = Settled();
    r.imprint = false;
    r.spriteCount = 3;
    docwriter::Actor mortal = Green400();
    mortal.hasLifetime = true;
    mortal.fixedLifetime = 1;
    mortal.lifetimeMs = 500;
    Show show(ShowSettings(640, 480, 32, kBackground), {Blank(r, mortal)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    EXPECT_EQ(show.View().GetSprites(0).size(), 3u);
    PlayTo(show, 0, 500);
    EXPECT_EQ(show.View().GetSprites(0).size(), 3u);
    PlayTo(show, 500, 2000);
    EXPECT_TRUE(show.View().GetSprites(0).empty());
    EXPECT_EQ(show.Sounds(), (std::vector<std::string>{"play 312", "play 198"}));
    EXPECT_FALSE(IsGreen(show.Screen().LastFrame(), 547, 94));
}

// An actor that takes no time has only its first frame to start at.
TEST(Blank, ARandomStartFrameOfAnActorWithoutDurationIsTheFirst) {
    docwriter::BlankRecord r = Settled();
    r.randomStartFrame = true;
    docwriter::Actor still;
    still.frames.push_back(Block(40, 20, 0x00FF00, 0));
    Show show(ShowSettings(640, 480, 32), {Blank(r, still)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    PlayTo(show, 0, 700);
    EXPECT_FALSE(show.View().GetSprites(0).empty());
}
