// What every frame kind shares: the base record, sizes, rotation and
// mirroring.
#include "SceneFixtures.h"
#include "scene/ZELActorFrame.h"

namespace scene_test {
namespace {

// Covers the geometry frames have in common, in two ways. The fixture writes a frame with
// docwriter and reads it back to check which base fields are taken and which fall to defaults. The
// plain tests below it set up ellipse frames directly, without a drawing context, and check
// scaling, rotation, mirroring and cloning by exact numbers, including the rounding and the limits
// of 32-bit sizes.
class FrameGeometryTest : public SceneTest {
protected:
    // The one frame of an actor written with `frame`.
    std::unique_ptr<ZELActor> ReadFrame(const docwriter::Frame& frame) {
        docwriter::Actor description;
        description.frames = {frame};
        auto actor = Read(description);
        EXPECT_EQ(actor->GetFrameCount(), 1);
        // The whole actor is returned because the frame belongs to it; the caller must hold on to
        // it while using the frame.
        return actor;
    }
};

ZELActorFrameShape Ellipse(int32_t width, int32_t height) {
    ZELActorFrameShape frame;
    frame.shapeType = ZELActorFrameShape::kEllipse;
    frame.width = width;
    frame.height = height;
    return frame;
}

TEST_F(FrameGeometryTest, TheBaseRecordReadsTheFlaggedFields) {
    docwriter::Frame written = ShapeFrame(ZELActorFrameShape::kEllipse, 30, 30, 0);
    written.flags = 0x3F;
    // The values all differ, so two fields read in the wrong order would show.
    written.sizeX = 11;
    written.sizeY = 12;
    written.angle = 13;
    written.percent = 14;
    written.sourceLeft = 1;
    written.sourceTop = 2;
    written.sourceRight = 3;
    written.sourceBottom = 4;
    written.offsetX = -5;
    written.offsetY = 6;
    auto actor = ReadFrame(written);
    const ZELActorFrame& frame = *actor->GetFrame(0);
    EXPECT_EQ(frame.duration, 1);  // a stored 0 would never show
    EXPECT_EQ(frame.flags, 0x3F);
    EXPECT_EQ(frame.sizeX, 11);
    EXPECT_EQ(frame.sizeY, 12);
    EXPECT_EQ(frame.angle, 13);
    EXPECT_EQ(frame.percent, 14);
    EXPECT_EQ(frame.sourceRect, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(frame.offsetX, -5);
    EXPECT_EQ(frame.offsetY, 6);
}

TEST_F(FrameGeometryTest, ShortBaseRecordsTakeTheDefaults) {
    docwriter::Frame written = ShapeFrame(ZELActorFrameShape::kEllipse, 30, 30, 70);
    written.flags = 0x3C;  // no size, so its values are not stored at all
    written.sizeX = 9;
    written.angle = 45;
    written.percent = 50;
    written.baseFieldCount = 3;  // duration, flags, angle
    auto actor = ReadFrame(written);
    const ZELActorFrame& frame = *actor->GetFrame(0);
    EXPECT_EQ(frame.duration, 70);
    EXPECT_EQ(frame.sizeX, 0);
    EXPECT_EQ(frame.angle, 45);
    // The percentage was flagged and described as 50, but it comes after the cut, so the default
    // of 100 stands.
    EXPECT_EQ(frame.percent, 100);
    EXPECT_EQ(frame.sourceRect, (RECT{0, 0, 0, 0}));

    written.baseFieldCount = 0;
    auto empty = ReadFrame(written);
    // With no fields at all the duration is 200, not the 1 that a stored 0 turns into.
    EXPECT_EQ(empty->GetFrame(0)->duration, 200);
    EXPECT_EQ(empty->GetFrame(0)->flags, 0);
}

TEST(FrameSizeTest, ScaledSizesByFlag) {
    struct Case {
        int32_t flags;
        int32_t sizeX;
        int32_t sizeY;
        RECT source;
        SIZE expected;
    };
    // The natural size is 101 by 10. Flag 0x2 scales in percent and rounds: 50% of 101 is 50.5,
    // giving 51. Flag 0x10 takes the source rectangle's size, 20 by 6, and 0x12 scales that. A
    // negative size becomes 0. INT32_MAX percent of 101 exceeds 32 bits and is held at INT32_MAX,
    // while the same percentage of 10 is 214748364.7 and rounds up.
    for (const Case& c : {Case{0x0, 0, 0, {0, 0, 0, 0}, {101, 10}}, Case{0x1, 30, 20, {0, 0, 0, 0}, {30, 20}},
                          Case{0x2, 50, 150, {0, 0, 0, 0}, {51, 15}}, Case{0x10, 0, 0, {5, 2, 25, 8}, {20, 6}},
                          Case{0x12, 50, 50, {5, 2, 25, 8}, {10, 3}}, Case{0x1, -30, 20, {0, 0, 0, 0}, {0, 20}},
                          Case{0x2, INT32_MAX, INT32_MAX, {0, 0, 0, 0}, {INT32_MAX, 214748365}},
                          Case{0x10, 0, 0, {INT32_MIN, 0, INT32_MAX, 1}, {INT32_MAX, 1}}}) {
        SCOPED_TRACE(c.flags);
        ZELActorFrameShape frame = Ellipse(101, 10);
        frame.flags = c.flags;
        frame.sizeX = c.sizeX;
        frame.sizeY = c.sizeY;
        frame.sourceRect = c.source;
        SIZE size{};
        frame.GetScaledSize(size, nullptr);
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
}

TEST(FrameSizeTest, RotationTurnsTheCornersAboutTheCentre) {
    ZELActorFrameShape frame = Ellipse(100, 50);  // not square: drawn through the base rotation
    frame.flags = ZELActorFrame::kRotation;
    frame.angle = 90;
    RECT box{};
    POINT corners[4];
    frame.GetRotatedBounds(box, nullptr, corners);
    // Corners turn as offsets from the centre (50, 25), with half extents 49.5 and 24.5. The top
    // left, (-49.5, -24.5), becomes (24.5, -49.5) after 90 degrees, rounds to (25, -49) and lands
    // on (75, -24).
    EXPECT_EQ(corners[0], (POINT{75, -24}));
    EXPECT_EQ(corners[1], (POINT{75, 75}));
    EXPECT_EQ(corners[2], (POINT{26, 75}));
    EXPECT_EQ(corners[3], (POINT{26, -24}));
    EXPECT_EQ(box, (RECT{26, -24, 75, 75}));
    SIZE size{};
    frame.GetSize(size, nullptr);
    // The size is the difference of the box's edges: 75 - 26 and 75 + 24.
    EXPECT_EQ(size.cx, 49);
    EXPECT_EQ(size.cy, 99);
}

TEST(FrameSizeTest, AnAngleWithoutTheRotationFlagIsCleared) {
    ZELActorFrameShape frame = Ellipse(100, 50);
    frame.angle = 30;
    RECT box{};
    // This query changes the frame: without the flag it resets the stored angle. The corner array
    // may be null when only the box is wanted.
    frame.GetRotatedBounds(box, nullptr, nullptr);
    EXPECT_EQ(frame.angle, 0);
    // Corners left of or above the centre round toward it: -49.5 is -49.
    EXPECT_EQ(box, (RECT{1, 1, 100, 50}));
}

TEST(FrameSizeTest, HugeSizesTurnWithoutOverflow) {
    ZELActorFrameShape frame = Ellipse(INT32_MAX, INT32_MAX - 1);
    frame.flags = ZELActorFrame::kRotation;
    frame.angle = 33;
    SIZE size{};
    frame.GetSize(size, nullptr);
    // A sum that wrapped past 32 bits could come out negative, which these checks would catch.
    EXPECT_GE(size.cx, 0);
    EXPECT_GE(size.cy, 0);
}

TEST(FrameMirrorTest, RectanglesAreReversed) {
    RECT rect{10, 20, 30, 40};
    ZELActorFrame::MirrorRect(ZELActorFrame::kMirrorHorizontal, rect);
    // The edges swap and move back by one: columns 10 to 29 are now walked from 29 down, stopping
    // before 9, so the same 20 pixels are covered.
    EXPECT_EQ(rect, (RECT{29, 20, 9, 40}));
    rect = RECT{10, 20, 30, 40};
    ZELActorFrame::MirrorRect(ZELActorFrame::kMirrorVertical, rect);
    EXPECT_EQ(rect, (RECT{10, 39, 30, 19}));
}

TEST(FrameMirrorTest, CornersAreSwapped) {
    const POINT tl{0, 0}, tr{1, 0}, br{1, 1}, bl{0, 1};
    POINT corners[4] = {tl, tr, br, bl};
    // The array runs clockwise from the top left. A horizontal mirror swaps 0 with 1 and 2 with 3;
    // a vertical one swaps 0 with 3 and 1 with 2.
    ZELActorFrame::MirrorCorners(ZELActorFrame::kMirrorHorizontal, corners);
    EXPECT_EQ(corners[0], tr);
    EXPECT_EQ(corners[1], tl);
    EXPECT_EQ(corners[2], bl);
    EXPECT_EQ(corners[3], br);
    POINT flipped[4] = {tl, tr, br, bl};
    ZELActorFrame::MirrorCorners(ZELActorFrame::kMirrorVertical, flipped);
    EXPECT_EQ(flipped[0], bl);
    EXPECT_EQ(flipped[1], br);
    EXPECT_EQ(flipped[2], tr);
    EXPECT_EQ(flipped[3], tl);
}

TEST(FrameCloneTest, ACopyCarriesEveryField) {
    ZELActorFrameShape frame = Ellipse(33, 44);
    frame.flags = 0x25;
    frame.angle = 12;
    frame.offsetX = 7;
    frame.fillColour = 0x123456;
    frame.starDepth = 3;
    // Cloning through the base pointer must still yield a full shape, so the checks cover shared
    // fields such as the angle as well as the shape's own, such as starDepth.
    std::unique_ptr<ZELActorFrame> copy(frame.Clone());
    auto* shape = static_cast<ZELActorFrameShape*>(copy.get());
    EXPECT_EQ(shape->flags, 0x25);
    EXPECT_EQ(shape->angle, 12);
    EXPECT_EQ(shape->offsetX, 7);
    EXPECT_EQ(shape->width, 33);
    EXPECT_EQ(shape->height, 44);
    EXPECT_EQ(shape->fillColour, 0x123456);
    EXPECT_EQ(shape->starDepth, 3);
}

}  // namespace
}  // namespace scene_test
