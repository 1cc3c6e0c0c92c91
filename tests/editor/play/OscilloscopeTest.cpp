// The oscilloscope kind: the traces of the curve, the fly-in from the
// screen's border and the fly-out before the end, an end reached without
// a fly-out time, and its record.
#include <gtest/gtest.h>

#include "KindShows.h"
#include "ZELBehaviourOscilloscope.h"
#include "docwriter/OscilloscopeRecord.h"

using namespace play_test;

namespace {

docwriter::SpriteSet TraceSet(const docwriter::OscilloscopeRecord& record) {
    return OfKind([&](docwriter::Behaviour& b) { docwriter::SetOscilloscope(b, record); },
                  {BlockActor(20, 20, 0x00FF00)});
}

POINT PositionOf(Show& show, int32_t index) {
    ZELSprite* sprite = SpriteAtDepth(show, index);
    EXPECT_NE(sprite, nullptr) << "no sprite of index " << index;
    return sprite ? sprite->GetPosition() : POINT{-1, -1};
}

}  // namespace

TEST(OscilloscopeMotion, TheSpritesTraceTheCurve) {
    Show show(Sequenced(1), {TraceSet(docwriter::OscilloscopeRecord{})});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    show.FrameAt(0);
    ASSERT_EQ(show.View().GetSprites(0).size(), 29u);
    struct Point {
        DWORD at;
        int32_t index;
        POINT expected;
    } points[] = {{0, 0, {320, 432}}, {1000, 0, {395, 258}}, {1000, 1, {268, 195}}, {1234, 5, {486, 281}}};
    DWORD now = 0;
    for (const Point& p : points) {
        PlayTo(show, now, p.at, 100);
        now = p.at;
        const POINT at = PositionOf(show, p.index);
        EXPECT_EQ(at.x, p.expected.x) << "index " << p.index << " at " << p.at;
        EXPECT_EQ(at.y, p.expected.y) << "index " << p.index << " at " << p.at;
    }
    // Two waves of at most 1 each, times 0.2, about the middle.
    for (DWORD t = now; t < now + 6000; t += 150) {
        show.FrameAt(t);
        for (ZELSprite* sprite : show.View().GetSprites(0)) {
            const POINT at = sprite->GetPosition();
            EXPECT_TRUE(at.x >= 64 && at.x <= 576 && at.y >= 48 && at.y <= 432) << at.x << "," << at.y << " at " << t;
        }
    }
}

// Index 0 flies in at 0 degrees, from the top of the screen grown by the
// sprite's 10-pixel half height, to its point of the curve at time 0.
TEST(OscilloscopeMotion, TheSpritesFlyInFromTheBorder) {
    docwriter::OscilloscopeRecord record;
    record.introTime = 20;
    Show show(Sequenced(1), {TraceSet(record)});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    struct Point {
        DWORD at;
        POINT expected;
    } points[] = {{0, {320, -10}}, {1000, {320, 211}}, {2000, {320, 432}}, {2100, {272, 425}}};
    DWORD now = 0;
    for (const Point& p : points) {
        PlayTo(show, now, p.at, 100);
        if (p.at == 0) show.FrameAt(0);
        now = p.at;
        const POINT at = PositionOf(show, 0);
        EXPECT_EQ(at.x, p.expected.x) << p.at;
        EXPECT_EQ(at.y, p.expected.y) << p.at;
    }
}

// The sequence gives the set the end 5000: with a fly-out of 1000 ms,
// at 4500 index 0 is halfway between its point of the curve at 4000,
// (244, 258), and the top border above it, (244, -10).
TEST(OscilloscopeMotion, TheSpritesFlyOutBeforeTheEnd) {
    docwriter::OscilloscopeRecord record;
    record.outroTime = 10;
    Show show(Sequenced(0, 5000), {TraceSet(record)});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    PlayTo(show, 0, 4000, 200);
    EXPECT_EQ(PositionOf(show, 0).x, 244);
    EXPECT_EQ(PositionOf(show, 0).y, 258);
    PlayTo(show, 4000, 4500, 100);
    EXPECT_EQ(PositionOf(show, 0).x, 244);
    EXPECT_EQ(PositionOf(show, 0).y, 124);
}

// An event of no known kind at 1000 ends the set's time without stopping
// it: with no fly-out time the sprites stay on the curve.
TEST(OscilloscopeMotion, PastItsEndWithoutAFlyOutTheCurveGoesOn) {
    docwriter::Document doc = Sequenced(2);
    doc.timeline->eventLists = {{{0, 0}, {2, 1000}}};
    Show show(doc, {TraceSet(docwriter::OscilloscopeRecord{})});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    PlayTo(show, 0, 1500, 100);
    EXPECT_EQ(PositionOf(show, 0).x, 395);
    EXPECT_EQ(PositionOf(show, 0).y, 413);
}

TEST(OscilloscopeRecord, AShortRecordTakesTheValuesOfOlderRecords) {
    docwriter::OscilloscopeRecord record{3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        int fields;
        int32_t spriteCount, xTime2, yPlace2, xPlace1, outroTime;
    } cases[] = {{11, 3, 1, 4, 7, 10}, {0, 10, 30, 10, 30, 0}, {3, 3, 1, 10, 30, 0}};
    for (const Case& c : cases) {
        record.fields = c.fields;
        Show show(Sequenced(1), {TraceSet(record)});
        ASSERT_TRUE(show.Ready());
        const ZELBehaviourOscilloscope::Settings& s = KindOf<ZELBehaviourOscilloscope>(show)->GetSettings();
        EXPECT_EQ(s.spriteCount, c.spriteCount) << c.fields;
        EXPECT_EQ(s.xTime2, c.xTime2) << c.fields;
        EXPECT_EQ(s.yPlace2, c.yPlace2) << c.fields;
        EXPECT_EQ(s.xPlace1, c.xPlace1) << c.fields;
        EXPECT_EQ(s.outroTime, c.outroTime) << c.fields;
    }
}
