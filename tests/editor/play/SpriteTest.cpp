// Sprites: their geometry on the screen, frame timing, angles and keys,
// and a sprite whose actor has nothing to show.
#include <gtest/gtest.h>

#include "GfxLib/TQTexMapBlitter.h"
#include "PlayFixtures.h"
#include "ZELSprite.h"

using namespace play_test;

namespace {

// A show with one set whose actors are given, placed by nothing: the
// tests make their sprites themselves.
class SpriteShow {
public:
    // The empty placement list keeps the set from adding sprites of its own; the set is there to
    // carry the actors, which Make looks up by their index in this list.
    explicit SpriteShow(std::vector<docwriter::Actor> actors)
        : show(ShowSettings(640, 480, 32), {TestSet("sprites", std::move(actors), Placed({}))}) {}
    // The sprite is built on this show's view, actor and session, so the SpriteShow must outlive
    // it. The tests declare the show first, and the sprite is then destroyed before it.
    std::unique_ptr<ZELSprite> Make(int actor) {
        auto sprite = std::make_unique<ZELSprite>(&show.View(), show.Document().GetSpriteSet(0)->GetActor(actor),
                                                  show.View().GetSession());
        sprite->Initialise(show.View().GetRoot());
        return sprite;
    }
    Show show;
};

}  // namespace

TEST(SpriteGeometry, UnturnedSpritesAreScaledAboutTheCentreAndAtLeastTwoPixels) {
    SpriteShow s({BlockActor(40, 20, 0x0000FF)});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    ASSERT_NE(sprite->GetParent(), nullptr);
    sprite->SetScale(0.5f, false);
    sprite->SetPosition(100, 100, true);
    const RECT clip = sprite->GetClipRect();
    // The 40 by 20 block at half scale is 20 by 10. About (100, 100) it reaches 9 to the left and
    // 10 to the right, 4 up and 5 down, so right minus left is 19, one less than the width.
    EXPECT_EQ(clip.left, 91);
    EXPECT_EQ(clip.top, 96);
    EXPECT_EQ(clip.right, 110);
    EXPECT_EQ(clip.bottom, 105);
    EXPECT_FALSE(sprite->IsDegenerate());

    // At this scale the block would be 1 by 0.5 pixels; both sides are held at 2 and the sprite
    // counts as degenerate.
    sprite->SetScale(0.025f, true);
    const RECT tiny = sprite->GetClipRect();
    EXPECT_EQ(tiny.right - tiny.left, 2);
    EXPECT_EQ(tiny.bottom - tiny.top, 2);
    EXPECT_TRUE(sprite->IsDegenerate());
}

TEST(SpriteGeometry, TurnedSpritesDrawThroughTheTextureMapper) {
    SpriteShow s({BlockActor(40, 20, 0x0000FF)});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    // At the origin the mapper's points can be read directly as offsets from the sprite's
    // position.
    sprite->SetPosition(0, 0, true);
    sprite->SetAngle(90, true);
    auto* mapper = dynamic_cast<TQTexMapBlitter*>(sprite->GetBlitter());
    ASSERT_NE(mapper, nullptr);
    // The quarter turn swaps the sides: 19 across (-9 to 10) and 39 down (-19 to 20). The points
    // run clockwise from the upper right, so the loop checks their order as well as the box.
    const POINT expected[4] = {{10, -19}, {10, 20}, {-9, 20}, {-9, -19}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mapper->GetTexMapData().DestPoint(i).x, expected[i].x) << i;
        EXPECT_EQ(mapper->GetTexMapData().DestPoint(i).y, expected[i].y) << i;
    }
    RECT box{};
    POINT corners[4];
    sprite->GetFrameCorners(box, corners, -1);
    EXPECT_EQ(corners[2].x, -9);
    // Back at 0 the mapper stays, given the rectangle.
    sprite->SetAngle(0, true);
    EXPECT_EQ(dynamic_cast<TQTexMapBlitter*>(sprite->GetBlitter()), mapper);
}

TEST(SpriteAngles, RemaindersKeepTheSignAndDegenerateSpritesDoNotTurn) {
    SpriteShow s({BlockActor(40, 20, 0x0000FF)});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    sprite->SetPosition(100, 100, true);  // measured: no longer degenerate
    struct Case {
        int32_t set, stored;
    } cases[] = {{370, 10}, {-30, -30}, {720, 0}, {-365, -5}};
    // The stored angle is the remainder by 360 with the sign of the input: 370 gives 10, and -365
    // gives -5, not 355.
    for (const Case& c : cases) {
        sprite->SetAngle(c.set, true);
        EXPECT_EQ(sprite->GetAngle(), c.stored) << c.set;
    }
    // Clears the -5 left by the last case, so that the 0 read at the end can only mean that the
    // turn to 45 was ignored.
    sprite->SetAngle(0, true);
    sprite->SetScale(0.025f, true);
    sprite->SetAngle(45, true);
    EXPECT_EQ(sprite->GetAngle(), 0);
}

TEST(SpriteFrames, EachTimeShowsTheFrameOfItsInterval) {
    docwriter::Actor three;
    for (int32_t colour : {0x0000FF, 0x00FF00, 0xFF0000}) three.frames.push_back(Block(20, 20, colour, 100));
    SpriteShow s({three});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    sprite->StartAnimation(1000, true);
    // Each frame lasts 100 ms and the cycle 300 ms from the start at 1000. Time 1250 is 250 ms in,
    // hence frame 2; 1300 wraps to frame 0; 900, before the start, also shows frame 0.
    struct Case {
        int32_t time, frame;
    } cases[] = {{1000, 0}, {1099, 0}, {1100, 1}, {1250, 2}, {1299, 2}, {1300, 0}, {900, 0}};
    for (const Case& c : cases) {
        sprite->SetFrameForTime(c.time, true);
        EXPECT_EQ(sprite->GetFrameIndex(), c.frame) << c.time;
    }
    // Frame 2's cell lies after the other two in the strip.
    sprite->SetFrameForTime(1250, true);
    // Two cells of 20 pixels come before it.
    EXPECT_EQ(sprite->GetRect().left, 40);
}

// The key holds the group in its upper 16 bits and the depth, clamped to 0 through 65535, in the
// lower ones. Unclamped, 70000 (0x11170) would spill into the group's bits, and -5 would set them
// all.
TEST(SpriteKeys, GroupsAboveDepthsWithDepthsClamped) {
    SpriteShow s({BlockActor(10, 10, 0x0000FF)});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    sprite->SetSortGroup(-2);
    sprite->SetSortDepth(70000);
    EXPECT_EQ(sprite->GetSortKey(), int32_t(0xFFFE0000u | 0xFFFFu));
    sprite->SetSortDepth(-5);
    EXPECT_EQ(sprite->GetSortKey(), int32_t(0xFFFE0000u));
    sprite->SetSortGroup(1);
    EXPECT_EQ(sprite->GetSortKey(), 0x10000);
}

TEST(SpriteCentre, RadiusFromTheHalfSides) {
    SpriteShow s({BlockActor(40, 20, 0x0000FF)});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    sprite->SetPosition(100, 100, true);
    POINT centre{};
    int32_t radius = 0;
    sprite->GetCentre(centre, radius);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(centre.y, 100);
    // The half sides are 20 and 10: 20 plus 5 is 25, halved and rounded down to 12, so the circle
    // is narrower than the block.
    EXPECT_EQ(radius, (20 + (10 >> 1)) >> 1);
}

// An actor with no frames gives the sprite no parent, unlike the block actor in the first geometry
// test. The calls that follow must still be accepted, and the frame index stays 0 although there
// is no interval to choose from.
TEST(SpriteWithoutFrames, StaysUnparentedAndDrawsNothing) {
    docwriter::Actor empty;
    SpriteShow s({empty});
    ASSERT_TRUE(s.show.Ready());
    auto sprite = s.Make(0);
    EXPECT_EQ(sprite->GetParent(), nullptr);
    sprite->StartAnimation(0, true);
    sprite->SetPosition(10, 10, true);
    sprite->SetFrameForTime(500, true);
    EXPECT_EQ(sprite->GetFrameIndex(), 0);
}
