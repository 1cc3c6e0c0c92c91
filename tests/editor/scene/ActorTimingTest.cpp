// An actor's frames in time and in space: which frame shows when, where each
// frame lies, and how long a sprite playing the actor lives.
#include "SceneFixtures.h"
#include "platform/Platform.h"

namespace scene_test {
namespace {

// Frames measured without a context, of a given size and duration.
std::unique_ptr<ZELActor> ActorOf(const std::vector<std::pair<SIZE, int32_t>>& frames) {
    auto actor = std::make_unique<ZELActor>();
    for (const auto& [size, duration] : frames) {
        auto* frame = new ZELActorFrameShape;
        frame->shapeType = ZELActorFrameShape::kEllipse;
        frame->width = size.cx;
        frame->height = size.cy;
        frame->duration = duration;
        actor->AddFrame(frame);
    }
    return actor;
}

TEST(ActorTimingTest, TheAnimationLoopsOverTheDurations) {
    auto actor = ActorOf({{{10, 10}, 100}, {{10, 10}, 50}, {{10, 10}, 250}});
    struct Case {
        int32_t time;
        int32_t frame;
    };
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{149, 1}, Case{150, 2}, Case{399, 2},
                          Case{400, 0}, Case{1234, 0}, Case{1300, 1}, Case{-5, 0}, Case{INT32_MIN, 0}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(actor->GetFrameIndexForTime(c.time), c.frame);
    }
}

TEST(ActorTimingTest, WithoutDurationFrameZeroShows) {
    EXPECT_EQ(ZELActor().GetFrameIndexForTime(1000), 0);
    auto cancelling = ActorOf({{{10, 10}, 100}, {{10, 10}, -100}});
    EXPECT_EQ(cancelling->GetTotalDuration(), 0);
    EXPECT_EQ(cancelling->GetFrameIndexForTime(50), 0);
    auto negative = ActorOf({{{10, 10}, -1}});
    EXPECT_EQ(negative->GetFrameIndexForTime(INT32_MIN), 0);
}

TEST(ActorTimingTest, FramesAreCentredInTheLargestBox) {
    auto actor = ActorOf({{{40, 20}, 100}, {{20, 40}, 100}});
    actor->PrepareFrames(nullptr);
    RECT rect{};
    SIZE size{};
    actor->GetBounds(rect, size);
    EXPECT_EQ(rect, (RECT{0, 0, 40, 40}));
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 40);
    actor->GetFrameRect(0, rect);
    EXPECT_EQ(rect, (RECT{0, 10, 40, 30}));
    actor->GetFrameRect(1, rect);
    EXPECT_EQ(rect, (RECT{10, 0, 30, 40}));
    actor->GetCentredFrameRect(0, rect);
    EXPECT_EQ(rect, (RECT{-20, -10, 20, 10}));
    EXPECT_EQ(actor->GetFrameStartTime(1), 100);
}

TEST(ActorTimingTest, OffsetsShiftFramesAndTheBounds) {
    auto actor = ActorOf({{{40, 20}, 100}, {{20, 40}, 100}});
    ZELActorFrame* second = actor->GetFrame(1);
    second->flags |= ZELActorFrame::kOffset;
    second->offsetX = 5;
    second->offsetY = -3;
    actor->PrepareFrames(nullptr);
    RECT rect{};
    SIZE size{};
    actor->GetFrameRect(1, rect);
    EXPECT_EQ(rect, (RECT{15, -3, 35, 37}));
    actor->GetBounds(rect, size);
    EXPECT_EQ(rect, (RECT{0, -3, 40, 37}));
    actor->GetCentredFrameRect(0, rect);
    EXPECT_EQ(rect, (RECT{-20, -7, 20, 13}));
}

// A frame of no width still takes its time, but no room.
TEST(ActorTimingTest, AFrameWithoutWidthTakesNoPartInTheBounds) {
    auto actor = ActorOf({{{0, 30}, 70}, {{20, 10}, 100}});
    actor->PrepareFrames(nullptr);
    RECT rect{};
    SIZE size{};
    actor->GetFrameRect(0, rect);
    EXPECT_EQ(rect, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(actor->GetFrameStartTime(1), 70);
    actor->GetBounds(rect, size);
    EXPECT_EQ(rect, (RECT{0, 0, 20, 10}));
}

// Queries before PrepareFrames, or for a frame the actor does not have,
// leave the caller's rectangle alone.
TEST(ActorTimingTest, PlacementsOutsideTheFramesAreNotRead) {
    auto actor = ActorOf({{{40, 20}, 100}});
    const RECT unset{0, 0, -1, -1};
    RECT rect = unset;
    actor->GetCentredFrameRect(0, rect);
    EXPECT_EQ(rect, unset);
    actor->PrepareFrames(nullptr);
    for (int32_t index : {-1, 1, 1000}) {
        actor->GetCentredFrameRect(index, rect);
        EXPECT_EQ(rect, unset);
    }
    ZELActor empty;
    empty.PrepareFrames(nullptr);
    empty.GetFrameRect(0, rect);
    EXPECT_EQ(rect, unset);
}

TEST(ActorTimingTest, LifetimeFollowsTheActorsRules) {
    auto actor = ActorOf({{{10, 10}, 100}, {{10, 10}, 300}});
    EXPECT_EQ(actor->ChooseLifetime(), -1);
    actor->SetLifetime(true, 0, 500, false, 10000);
    EXPECT_EQ(actor->ChooseLifetime(), 400);  // one pass of the animation
    actor->SetLifetime(true, 1, 500, false, 10000);
    EXPECT_EQ(actor->ChooseLifetime(), 500);
    // The extra is one value of the C generator, taken modulo the range.
    actor->SetLifetime(true, 1, 500, true, 100);
    platform::crt::srand(1);
    EXPECT_EQ(actor->ChooseLifetime(), 500 + 41);
    EXPECT_EQ(actor->ChooseLifetime(), 500 + 18467 % 100);
    // No range, no extra: nothing to divide by.
    actor->SetLifetime(true, 1, 500, true, 0);
    EXPECT_EQ(actor->ChooseLifetime(), 500);
}

}  // namespace
}  // namespace scene_test
