// The scrolling kind: 16.16 motion that does not depend on the frame
// pacing, the varying parameters, the scattered first fill and the entry
// behind the direction of travel, turning in 64 bits, and its record.
#include <gtest/gtest.h>

#include "KindShows.h"
#include "ZELBehaviourScroll.h"
#include "docwriter/ScrollRecord.h"

using namespace play_test;

namespace {

// Random values of the generator seeded with 1, in order.
constexpr int kRand[] = {41, 18467, 6334, 26500, 19169};

docwriter::SpriteSet ScrollSet(const docwriter::ScrollRecord& record, bool takeOver = false) {
    return OfKind([&](docwriter::Behaviour& b) { docwriter::SetScroll(b, record); },
                  {BlockActor(10, 10, 0x00FFFF)}, takeOver);
}

docwriter::ScrollRecord OneSprite() {
    docwriter::ScrollRecord record;
    record.spriteCount = 1;
    return record;
}

}  // namespace

// A sprite handed over at (100, 100) moves down by 1000 * 11999 / 65536
// pixels in 1000 ms, the fractions carried from frame to frame.
TEST(ScrollMotion, AHandedOverSpriteReachesTheSamePlaceAtAnyPacing) {
    for (DWORD step : {7u, 16u, 33u, 100u, 200u}) {
        // The test kind holds a sprite at (100, 100) for 2000 ms, then the
        // scrolling set takes its position over.
        const docwriter::SpriteSet holder = TestSet("holder", {BlockActor(10, 10, 0xFF0000)}, Placed({{100, 100}}));
        Show show(Sequenced(0, 2000), {holder, ScrollSet(OneSprite(), true)});
        ASSERT_TRUE(show.Ready());
        StartSeeded(show);
        PlayTo(show, 0, 2000, 200);
        ZELBehaviourScroll* scroll = KindOf<ZELBehaviourScroll>(show, 1);
        ASSERT_NE(scroll, nullptr);
        ASSERT_EQ(scroll->GetMotions().size(), 1u);
        EXPECT_EQ(scroll->GetMotions()[0].vx, 0);
        EXPECT_EQ(scroll->GetMotions()[0].vy, 11999);  // trunc(-12000 cos(3.1415927))
        PlayTo(show, 2000, 3000, step);
        const std::vector<ZELSprite*> sprites = show.View().GetSprites(1);
        ASSERT_EQ(sprites.size(), 1u) << "every " << step << " ms";
        EXPECT_EQ(sprites[0]->GetPosition().x, 100) << "every " << step << " ms";
        EXPECT_EQ(sprites[0]->GetPosition().y, 283) << "every " << step << " ms";
    }
}

TEST(ScrollMotion, TheFirstFillIsScatteredAndLaterSpritesEnterBehindTheirDirection) {
    // Fast enough to leave the screen within a few 1 ms frames.
    struct Case {
        int32_t direction;
        POINT entry;  // seen from (260, 449): the next two random values
    } cases[] = {
        {180, {260, -4}},   // from above: the top of the travel rectangle, 1 - bottom
        {0, {260, 484}},    // from below: its bottom, bottom + H - 1
        {90, {-4, 449}},    // from the left
        {-200, {95, -4}},   // behind is 340 degrees: 260 + tan(20) * (-4 - 449)
    };
    for (const Case& c : cases) {
        docwriter::ScrollRecord record = OneSprite();
        record.speed.base = 32000;
        record.direction.base = c.direction;
        Show show(Sequenced(1), {ScrollSet(record)});
        ASSERT_TRUE(show.Ready());
        StartSeeded(show);
        show.FrameAt(0);
        std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
        ASSERT_EQ(sprites.size(), 1u);
        // The first sprite is put inside the screen, where it has not moved yet.
        EXPECT_EQ(sprites[0]->GetPosition().x, kRand[1] % 640);
        EXPECT_EQ(sprites[0]->GetPosition().y, kRand[2] % 480);
        DWORD t = 0;
        while (!show.View().GetSprites(0).empty() && t < 10) show.FrameAt(++t);
        ASSERT_TRUE(show.View().GetSprites(0).empty()) << c.direction;
        // The next one comes in at the edge and, with no time gone, stays there.
        show.FrameAt(t);
        sprites = show.View().GetSprites(0);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0]->GetPosition().x, c.entry.x) << c.direction;
        EXPECT_EQ(sprites[0]->GetPosition().y, c.entry.y) << c.direction;
        ZELBehaviourScroll* scroll = KindOf<ZELBehaviourScroll>(show);
        EXPECT_EQ(scroll->GetMotions()[0].direction, c.direction) << "the sign is kept";
    }
}

TEST(ScrollMotion, ParametersGiveSpeedsAtLeastOneAndSpreadAroundTheBase) {
    struct Case {
        int32_t base;
        int16_t spread, period, amplitude;
        int16_t speed;
    } cases[] = {
        {-20, 0, 50, 0, 20},
        {0, 0, 50, 0, 1},
        {15, 10, 50, 0, 15 + kRand[1] % 10 - 5},  // drawn after the actor's pick
        // A quarter of an 800 ms wave after the start: sin(1.5707964) is
        // just below 1, so 100 * 0.5 truncates to 49.
        {10, 0, 8, 100, 59},
    };
    for (const Case& c : cases) {
        docwriter::ScrollRecord record = OneSprite();
        record.speed = {c.base, c.spread, c.period, c.amplitude};
        Show show(Sequenced(1), {ScrollSet(record)});
        ASSERT_TRUE(show.Ready());
        StartSeeded(show);
        show.FrameAt(c.amplitude != 0 ? 200 : 0);
        ZELBehaviourScroll* scroll = KindOf<ZELBehaviourScroll>(show);
        ASSERT_EQ(scroll->GetMotions().size(), 1u);
        EXPECT_EQ(scroll->GetMotions()[0].speed, c.speed) << c.base << " spread " << c.spread;
    }
}

TEST(ScrollMotion, TurningWorksOutTheTurnedDirectionInSixtyFourBits) {
    docwriter::ScrollRecord record = OneSprite();
    record.speed.base = 328;
    record.turn.base = 32767;
    // Scale 0.1 keeps the sprite on the screen for the 200 ms step.
    docwriter::Document doc = Sequenced(1, 5000, 6400, 4800);
    Show show(doc, {ScrollSet(record)});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    show.FrameAt(0);
    show.FrameAt(200);
    ZELBehaviourScroll* scroll = KindOf<ZELBehaviourScroll>(show);
    ASSERT_EQ(scroll->GetMotions().size(), 1u);
    // 200 * 32767 * 328 + 180 * 65536 = 2161311680, whose upper half,
    // 32978, wraps in the 16-bit field to -32558.
    EXPECT_EQ(scroll->GetMotions()[0].direction, -32558);
}

TEST(ScrollRecord, AShortRecordTakesTheValuesOfOlderRecords) {
    docwriter::ScrollRecord record;
    record.spriteCount = 3;
    record.speed = {20, 4, 7, 9};
    record.direction = {90, 1, 2, 3};
    record.spin = {5, 6, 7, 8};
    record.turn = {-1, -2, -3, -4};
    record.rotateWithDirection = true;
    struct Case {
        int fields;
        int32_t speedBase, speedPeriod, directionBase, turnPeriod;
        bool rotate;
    } cases[] = {{18, 20, 7, 90, -3, true}, {1, 50, 5000, 180, 5000, false}, {7, 20, 7, 90, 5000, false}};
    for (const Case& c : cases) {
        record.fields = c.fields;
        Show show(Sequenced(1), {ScrollSet(record)});
        ASSERT_TRUE(show.Ready());
        const ZELBehaviourScroll::Settings& s = KindOf<ZELBehaviourScroll>(show)->GetSettings();
        EXPECT_EQ(s.spriteCount, 3) << c.fields;
        EXPECT_EQ(s.speed.base, c.speedBase) << c.fields;
        EXPECT_EQ(s.speed.period, c.speedPeriod) << c.fields;
        EXPECT_EQ(s.direction.base, c.directionBase) << c.fields;
        EXPECT_EQ(s.turn.period, c.turnPeriod) << c.fields;
        EXPECT_EQ(s.rotateWithDirection, c.rotate) << c.fields;
    }
}
