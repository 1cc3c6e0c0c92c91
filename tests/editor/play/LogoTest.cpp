// The logo kind: turtle programs run one command per sprite and update
// (seed 1: 41 picks the actor, 18467 % 620 + 10 = 497 and 6334 % 460 + 10
// = 364 place the turtle, 26500 % 360 = 220 degrees heads it), the pen's
// lines on the background, loops, the short way round, halting, the end
// of the program, the rainbow pens and the record's limits.
#include <gtest/gtest.h>

#include <cmath>

#include "KindFixtures.h"
#include "ZELBehaviourLogo.h"
#include "docwriter/LogoRecord.h"

using namespace play_test;

namespace {

constexpr uint32_t kRed = 0x0000FF;

docwriter::LogoCommand Op(int32_t opcode, int32_t x = 0, int32_t y = 0, int32_t angle = 0, int32_t duration = 0,
                          uint32_t colour = 0) {
    docwriter::LogoCommand c;
    c.opcode = opcode;
    c.x = x;
    c.y = y;
    c.angle = angle;
    c.duration = duration;
    c.colour = colour;
    return c;
}

docwriter::SpriteSet Logo(std::vector<docwriter::LogoCommand> program, int32_t spriteCount = 1) {
    docwriter::LogoRecord r;
    r.spriteCount = spriteCount;
    r.commands = std::move(program);
    return KindSet(docwriter::kLogoBehaviour, docwriter::EncodeLogo(r), {BlockActor(8, 8, 0x00FF00)});
}

bool IsRed(const testing_support::RgbImage& image, int x, int y) {
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return image.rgb[i] == 0xFF && image.rgb[i + 1] == 0 && image.rgb[i + 2] == 0;
}

void PlayTo(Show& show, DWORD from, DWORD to, DWORD step = 100) {
    for (DWORD t = from + step; t <= to; t += step) show.FrameAt(t);
}

float Degrees(float radians) { return radians * 180.0f * 0.31830987f; }

}  // namespace

// Pen down at creation; the jump at 100, the turn (no time) at 200, done
// at 300 where the forward starts; it ends at 800; the jump away at 900.
TEST(Logo, ForwardWithThePenDownDrawsALineWithoutItsLastPixel) {
    Show show(ShowSettings(640, 480, 32),
              {Logo({Op(22, 1, 0, 0, 0, kRed), Op(2, 100, 100), Op(5, 0, 0, 90, 0), Op(3, 50, 0, 0, 500),
                     Op(2, 400, 400), Op(37)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELSprite* sprite = OnlySprite(show);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().x, 497);
    EXPECT_EQ(sprite->GetPosition().y, 364);
    EXPECT_EQ(sprite->GetAngle(), 220);
    show.FrameAt(100);
    EXPECT_EQ(sprite->GetPosition().x, 100) << "a jump moves at once";
    EXPECT_EQ(sprite->GetPosition().y, 100);
    show.FrameAt(200);
    show.FrameAt(300);
    auto* logo = KindOf<ZELBehaviourLogo>(show);
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->GetTurtles().at(0).heading, 1.5707964f);
    show.FrameAt(400);  // 50 x 101 / 400 of the way: the time since the last update over the time left
    EXPECT_FLOAT_EQ(logo->GetTurtles().at(0).x, 112.625f);
    EXPECT_EQ(sprite->GetPosition().x, 112);
    PlayTo(show, 400, 700);  // 12.583, 12.520 and 12.395 more reach the end early
    EXPECT_EQ(sprite->GetPosition().x, 150);
    EXPECT_EQ(sprite->GetPosition().y, 100);
    EXPECT_EQ(sprite->GetAngle(), 90);
    PlayTo(show, 700, 1100);
    EXPECT_EQ(sprite->GetPosition().x, 400);
    EXPECT_TRUE(logo->GetTurtles().at(0).halted);
    const testing_support::RgbImage frame = show.Screen().LastFrame();
    ASSERT_EQ(frame.width, 640);
    for (int x = 100; x < 150; ++x) EXPECT_TRUE(IsRed(frame, x, 100)) << x;
    EXPECT_FALSE(IsRed(frame, 150, 100));
    EXPECT_FALSE(IsRed(frame, 99, 100));
    EXPECT_FALSE(IsRed(frame, 125, 101)) << "one pixel wide";
    EXPECT_FALSE(IsRed(frame, 125, 99));
}

// Label 1, forward 100, right 90, repeat 4: a square from (200, 200)
// heading up, then the program starts over from its first command.
TEST(Logo, ARepeatRunsItsBodyTheGivenNumberOfTimesThenTheProgramWraps) {
    Show show(ShowSettings(640, 480, 32),
              {Logo({Op(22, 1, 0, 0, 0, kRed), Op(2, 200, 200), Op(5, 0, 0, 0, 0), Op(28, 1),
                     Op(3, 100, 0, 0, 500), Op(7, 0, 0, 90, 200), Op(29, 1, 4)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* logo = KindOf<ZELBehaviourLogo>(show);
    ASSERT_NE(logo, nullptr);
    int forwards = 0;
    int32_t previous = logo->GetTurtles().at(0).programCounter;
    DWORD t = 0;
    std::vector<std::pair<int32_t, int32_t>> corners;
    while (t < 20000) {
        t += 100;
        show.FrameAt(t);
        const ZELBehaviourLogo::Turtle turtle = logo->GetTurtles().at(0);
        if (turtle.programCounter != previous && turtle.programCounter == 5) {
            ++forwards;
            corners.emplace_back(int32_t(turtle.x), int32_t(turtle.y));
        }
        if (turtle.programCounter == 1 && previous != 1) break;  // the first command started again
        previous = turtle.programCounter;
    }
    EXPECT_EQ(forwards, 4);
    EXPECT_EQ(corners, (std::vector<std::pair<int32_t, int32_t>>{{200, 200}, {200, 100}, {300, 100}, {300, 200}}));
    const ZELBehaviourLogo::Turtle turtle = logo->GetTurtles().at(0);
    EXPECT_EQ(int32_t(turtle.x), 200);
    EXPECT_EQ(int32_t(turtle.y), 200);
    const testing_support::RgbImage frame = show.Screen().LastFrame();
    ASSERT_EQ(frame.width, 640);
    EXPECT_TRUE(IsRed(frame, 200, 150));
    EXPECT_TRUE(IsRed(frame, 250, 100));
    EXPECT_TRUE(IsRed(frame, 300, 150));
    EXPECT_TRUE(IsRed(frame, 250, 200));
    EXPECT_FALSE(IsRed(frame, 250, 150));
}

TEST(Logo, TheShortWayFrom350To10TurnsClockwiseThroughNought) {
    Show show(ShowSettings(640, 480, 32), {Logo({Op(5, 0, 0, 350, 0), Op(9, 0, 0, 10, 1000), Op(37)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* logo = KindOf<ZELBehaviourLogo>(show);
    ASSERT_NE(logo, nullptr);
    show.FrameAt(100);  // heading 350 at once
    EXPECT_NEAR(Degrees(logo->GetTurtles().at(0).heading), 350.0f, 1e-3f);
    bool passedNought = false;
    float last = 350.0f;
    for (DWORD t = 200; t <= 1300; t += 100) {
        show.FrameAt(t);
        const float heading = Degrees(logo->GetTurtles().at(0).heading);
        EXPECT_TRUE(heading >= 349.9f || heading <= 10.001f) << "t=" << t << " heading " << heading;
        passedNought = passedNought || heading < last;
        last = heading;
    }
    EXPECT_TRUE(passedNought);
    EXPECT_NEAR(Degrees(logo->GetTurtles().at(0).heading), 10.0f, 1e-3f);
    EXPECT_TRUE(logo->GetTurtles().at(0).halted);
}

// A repeat without its label does nothing; the end removes the sprite
// with its sound, one command start per update.
TEST(Logo, TheEndOfTheProgramRemovesTheSpriteAndAnUnmatchedRepeatDoesNothing) {
    Show show(ShowSettings(640, 480, 32), {Logo({Op(26), Op(29, 7, 3), Op(32)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    EXPECT_EQ(show.View().GetSprites(0).size(), 1u);
    show.FrameAt(100);  // the unmatched repeat starts
    EXPECT_EQ(KindOf<ZELBehaviourLogo>(show)->GetTurtles().at(0).programCounter, 2);
    EXPECT_EQ(show.View().GetSprites(0).size(), 1u);
    show.FrameAt(200);  // the end starts
    EXPECT_EQ(show.View().GetSprites(0).size(), 0u);
    EXPECT_EQ(show.Sounds(), (std::vector<std::string>{"play 312", "play 198", "play 334"}));
}

TEST(Logo, RainbowPensSpreadTheHuesOverTheSprites) {
    struct Case {
        int32_t k, count;
        uint32_t colour;
    } cases[] = {{0, 3, 0x00FF00}, {1, 3, 0x0000FF}, {2, 3, 0xFF0000}, {3, 3, 0x00FF00},
                 {1, 4, 0x0080FF}, {0, 0, 0xFFFFFF}, {5, -1, 0xFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(ZELBehaviourLogo::RainbowColour(c.k, c.count), c.colour) << c.k << " of " << c.count;

    // During updates sprite numbers are list indices.
    Show show(ShowSettings(640, 480, 32), {Logo({Op(26), Op(24, 2), Op(37)}, 3)});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    show.FrameAt(100);
    const std::vector<ZELBehaviourLogo::Turtle> turtles = KindOf<ZELBehaviourLogo>(show)->GetTurtles();
    ASSERT_EQ(turtles.size(), 3u);
    EXPECT_EQ(turtles[0].penColour, 0x00FF00u);
    EXPECT_EQ(turtles[1].penColour, 0x0000FFu);
    EXPECT_EQ(turtles[2].penColour, 0xFF0000u);
    EXPECT_EQ(turtles[2].penWidth, 2);
}

// Loops that jump back at once still take one update per command; the
// record's command and sprite counts are cut, never refused.
TEST(Logo, LongAndEndlessProgramsAreCutAndKeepPlaying) {
    std::vector<docwriter::LogoCommand> program;
    for (int i = 0; i < 5000; ++i) program.push_back(Op(i % 2 == 0 ? 28 : 30, 1));
    docwriter::LogoRecord r;
    r.spriteCount = 2000000000;
    r.commands = program;
    docwriter::SpriteSet set =
        KindSet(docwriter::kLogoBehaviour, docwriter::EncodeLogo(r), {BlockActor(2, 2, 0x00FF00)});
    Show show(ShowSettings(640, 480, 32), {set});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    auto* logo = KindOf<ZELBehaviourLogo>(show);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetCommands().size(), size_t(ZELBehaviourLogo::kMaxCommands));
    EXPECT_EQ(show.View().GetSprites(0).size(), size_t(ZELBehaviourLogo::kMaxSprites));
    // Every go-to meets the first label: the shared table has one entry per go-to.
    EXPECT_EQ(logo->GetLoopTable().GetEntries().size(), size_t(ZELBehaviourLogo::kMaxCommands / 2));
    EXPECT_EQ(logo->GetLoopTable().GetEntries().back().labelIndex, 0);
    show.FrameAt(100);
    show.FrameAt(200);
    EXPECT_EQ(logo->GetTurtles().at(0).programCounter, 1) << "the go-to went back to the label";
}

// Scaling reaches the sprite's own two factors, turned or not, at the
// update after the command starts.
TEST(Logo, ScaleCommandsSetBothFactorsOfTheSprite) {
    Show show(ShowSettings(640, 480, 32), {Logo({Op(40, 150, 50), Op(41, 200, 300), Op(37)})});
    ASSERT_TRUE(show.Ready());
    BeginSeeded(show);
    ZELSprite* sprite = OnlySprite(show);
    ASSERT_NE(sprite, nullptr);
    float x = 0.0f;
    float y = 0.0f;
    show.FrameAt(100);
    sprite->GetScale(x, y);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    show.FrameAt(200);
    sprite->GetScale(x, y);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 1.5f);
    EXPECT_EQ(sprite->GetAngle(), 220) << "still turned";
}
