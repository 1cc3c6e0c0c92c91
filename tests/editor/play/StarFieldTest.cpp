// The star-field kind: a star's flight in depth and on the screen, the
// launch schedule and its end, the twist and the outward face, the
// settings that would divide by zero, and its record.
#include <gtest/gtest.h>

#include <set>

#include "KindShows.h"
#include "ZELBehaviourStarField.h"
#include "docwriter/StarFieldRecord.h"

using namespace play_test;

namespace {

docwriter::SpriteSet StarSet(const docwriter::StarFieldRecord& record) {
    return OfKind([&](docwriter::Behaviour& b) { docwriter::SetStarField(b, record); },
                  {BlockActor(20, 20, 0xFFFFFF)});
}

docwriter::StarFieldRecord OneStar() {
    docwriter::StarFieldRecord record;
    record.starCount = 1;
    return record;
}

struct Seen {
    POINT position;
    float scale;
    int32_t depth;
    int32_t angle;
};

Seen Look(Show& show) {
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    EXPECT_EQ(sprites.size(), 1u);
    if (sprites.empty()) return Seen{{-1, -1}, 0.0f, -1, 0};
    const ZELSprite& s = *sprites[0];
    return Seen{s.GetPosition(), ScaleOf(s), s.GetSortKey() & 0xFFFF, s.GetAngle()};
}

// The first star of the generator seeded with 1 (values 41 for the actor,
// 18467 and 6334) sits at (-0.264, -0.996) of the plane.
struct FlightCase {
    const char* what;
    docwriter::StarFieldRecord record;
    DWORD at;  // launched at 100
    Seen expected;
};

}  // namespace

TEST(StarFieldMotion, AStarFliesFromTheCentreTowardsTheViewer) {
    docwriter::StarFieldRecord receding = OneStar();
    receding.towardsViewer = 0;
    docwriter::StarFieldRecord twisted = OneStar();
    twisted.twist = 1;  // 0.1 radian after 1000 ms
    twisted.faceOutwards = true;
    docwriter::StarFieldRecord spinning = OneStar();
    spinning.spin = 9;  // 90 degrees after 1000 ms
    const FlightCase cases[] = {
        {"launched", OneStar(), 100, {{316, 224}, 0.2f, 0, 0}},
        {"halfway", OneStar(), 1100, {{312, 207}, 0.4f, 500, 0}},
        {"three quarters", OneStar(), 1600, {{303, 174}, 0.8f, 750, 0}},
        // z = (b + 1) / T * depth = 5 at b = 999.
        {"receding", receding, 1099, {{312, 207}, 0.4f, 500, 0}},
        // (-8.8, -33.2) turned by 0.1 radian is (-5.44, -33.91), facing
        // atan2(-33.91, -5.44) + 90 = -9.1 degrees.
        {"twisted", twisted, 1100, {{315, 207}, 0.4f, 500, -9}},
        {"spinning", spinning, 1100, {{312, 207}, 0.4f, 500, 90}},
    };
    for (const FlightCase& c : cases) {
        Show show(Sequenced(1), {StarSet(c.record)});
        ASSERT_TRUE(show.Ready());
        StartSeeded(show);
        show.FrameAt(0);
        EXPECT_TRUE(show.View().GetSprites(0).empty()) << "nothing is launched at the start time itself";
        show.FrameAt(100);
        PlayTo(show, 100, c.at, 100);
        const Seen seen = Look(show);
        EXPECT_EQ(seen.position.x, c.expected.position.x) << c.what;
        EXPECT_EQ(seen.position.y, c.expected.position.y) << c.what;
        EXPECT_FLOAT_EQ(seen.scale, c.expected.scale) << c.what;
        EXPECT_EQ(seen.depth, c.expected.depth) << c.what;
        EXPECT_EQ(seen.angle, c.expected.angle) << c.what;
    }
}

TEST(StarFieldMotion, AFlightEndsAtDepthZero) {
    Show show(Sequenced(1), {StarSet(OneStar())});
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    PlayTo(show, 0, 2099, 100);
    ASSERT_EQ(show.View().GetSprites(0).size(), 1u);
    show.FrameAt(2100);  // b = T = 2000
    EXPECT_TRUE(show.View().GetSprites(0).empty());
}

// Every 30 ms: a launch at the first frame after each due time (30, 120,
// 210, ... every 90 ms), the last at 7950, whose next time, 8030, is too
// late for a flight of 2000 ms to end by 10000.
TEST(StarFieldMotion, NoStarIsLaunchedThatCouldNotLandBeforeTheEnd) {
    Show show(Sequenced(0, 10000), {StarSet(docwriter::StarFieldRecord{})}, "160x120x32");
    ASSERT_TRUE(show.Ready());
    StartSeeded(show);
    ZELBehaviourStarField* field = KindOf<ZELBehaviourStarField>(show);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FlightTime(), 2000);
    std::set<int32_t> launches;
    size_t mostInFlight = 0;
    for (DWORD t = 30; t < 10000; t += 30) {
        show.FrameAt(t);
        const std::vector<ZELBehaviourStarField::Star> stars = field->GetStars();
        mostInFlight = std::max(mostInFlight, stars.size());
        for (const auto& star : stars) launches.insert(star.startTime);
    }
    ASSERT_FALSE(launches.empty());
    EXPECT_EQ(*launches.begin(), 30);
    EXPECT_EQ(*launches.rbegin(), 7950);
    EXPECT_EQ(launches.size(), 89u);
    EXPECT_EQ(field->GetNextLaunch(), 12000);
    EXPECT_LE(mostInFlight, 25u);
}

TEST(StarFieldMotion, SettingsThatWouldDivideByZeroStillPlay) {
    struct Case {
        const char* what;
        int32_t starCount, speed, depth;
        int32_t flightTime;
        size_t starsAt500;
    } cases[] = {
        {"no speed flies as speed 1", 1, 0, 10, 100000, 1},
        {"no stars launches none", 0, 50, 10, 2000, 0},
        // A flight of no time lasts 1 ms, and a star of no depth lands at once.
        {"no depth", 1, 50, 0, 1, 0},
    };
    for (const Case& c : cases) {
        docwriter::StarFieldRecord record;
        record.starCount = c.starCount;
        record.speed = c.speed;
        record.depth = c.depth;
        Show show(Sequenced(1), {StarSet(record)});
        ASSERT_TRUE(show.Ready());
        StartSeeded(show);
        EXPECT_EQ(KindOf<ZELBehaviourStarField>(show)->FlightTime(), c.flightTime) << c.what;
        PlayTo(show, 0, 500, 100);
        EXPECT_EQ(show.View().GetSprites(0).size(), c.starsAt500) << c.what;
    }
}

TEST(StarFieldRecord, AShortRecordTakesItsDefaults) {
    docwriter::StarFieldRecord record{7, 20, 30, 40, true, 5, 6, 0, 8};
    for (int fields : {8, 4, 0}) {
        record.fields = fields;
        Show show(Sequenced(1), {StarSet(record)});
        ASSERT_TRUE(show.Ready());
        const ZELBehaviourStarField::Settings& s = KindOf<ZELBehaviourStarField>(show)->GetSettings();
        const bool all = fields == 8;
        EXPECT_EQ(s.starCount, fields > 0 ? 7 : 25) << fields;
        EXPECT_EQ(s.depth, fields > 3 ? 40 : 10) << fields;
        EXPECT_EQ(s.faceOutwards, all) << fields;
        EXPECT_EQ(s.twist, all ? 6 : 0) << fields;
        EXPECT_EQ(s.towardsViewer, all ? 0 : 1) << fields;
    }
}
