// Shape frames drawn onto a 24-bit or 8-bit target, as the frame buffer
// draws them: at scale 1 unless a case says otherwise, on the key colour.
#include "SceneFixtures.h"
#include "StretchTestSupport.h"

namespace scene_test {
namespace {

using stretch_test::Target;

constexpr uint32_t kKey = 0x00FF00FF;

ZELActorFrameShape Shape(int32_t type, int32_t width, int32_t height, int32_t fill, int32_t line = 0,
                         int32_t lineColour = 0) {
    ZELActorFrameShape frame;
    frame.shapeType = type;
    frame.width = width;
    frame.height = height;
    frame.fillColour = fill;
    frame.lineWidth = line;
    frame.lineColour = lineColour;
    return frame;
}

// A 64 x 64 target of the key, so that what a shape draws stands out.
class KeyTarget : public Target {
public:
    explicit KeyTarget(int bitCount = 24) : Target(64, 64, bitCount, nullptr, 0) { Fill(Encoded(kKey)); }
};

class ShapeFrameTest : public ::testing::Test {
protected:
    // Draws the frame at (0, 0) of a 64 x 64 target clipped to the whole
    // target.
    void DrawOn(Target& target, ZELActorFrameShape& frame, double scale = 1.0, TQPalette* palette = nullptr) {
        frame.Draw(target.DC(), scale, 0, 0, RECT{0, 0, 64, 64}, kKey, 0, palette);
    }
    bool Is(const Target& target, int x, int y, uint32_t colour) const {
        return target.Raw(x, y) == target.Encoded(colour);
    }
    // The box of the pixels that are not the key.
    static RECT Drawn(const Target& target) {
        RECT box{64, 64, 0, 0};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (target.Raw(x, y) != target.Encoded(kKey)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};

// Sized as vectors the block is drawn directly; sized as a bitmap it goes
// through the work bitmap and is stretched. Both cover exactly the size.
TEST_F(ShapeFrameTest, ASizedBlockCoversItsSize) {
    ZELActorFrameShape block = Shape(ZELActorFrameShape::kBlock, 1, 1, int32_t(kRed));
    block.flags = 0x41;
    block.sizeX = 30;
    block.sizeY = 20;
    KeyTarget direct;
    DrawOn(direct, block);
    EXPECT_EQ(Drawn(direct), (RECT{0, 0, 30, 20}));
    EXPECT_TRUE(Is(direct, 29, 19, kRed));

    // The texture mapper may take in the corners' own column or row.
    block.flags = 0x01;
    KeyTarget stretched;
    DrawOn(stretched, block);
    const RECT drawn = Drawn(stretched);
    EXPECT_EQ(drawn.left, 0);
    EXPECT_EQ(drawn.top, 0);
    EXPECT_GE(drawn.right, 30);
    EXPECT_LE(drawn.right, 31);
    EXPECT_GE(drawn.bottom, 20);
    EXPECT_LE(drawn.bottom, 21);
    EXPECT_TRUE(Is(stretched, 29, 19, kRed));
}

TEST_F(ShapeFrameTest, NearMagentaIsMovedOffTheKeyButTransparentStaysTheKey) {
    KeyTarget target;
    ZELActorFrameShape near = Shape(ZELActorFrameShape::kEllipse, 40, 40, 0xFA02FB);
    DrawOn(target, near);
    EXPECT_TRUE(Is(target, 20, 20, 0xF700FF));

    KeyTarget outlined;
    ZELActorFrameShape ring = Shape(ZELActorFrameShape::kCircle, 40, 0, -1, 3, int32_t(kBlue));
    DrawOn(outlined, ring);
    EXPECT_TRUE(Is(outlined, 20, 20, kKey));
    EXPECT_TRUE(Is(outlined, 1, 20, kBlue));
    EXPECT_EQ(Drawn(outlined), (RECT{0, 0, 40, 40}));
}

// Unturned, the square polygon of four points is a diamond standing on a
// vertex; turned by 45 degrees it is a square along the axes.
TEST_F(ShapeFrameTest, FourPointPolygonsTurnFromDiamondToSquare) {
    ZELActorFrameShape diamond = Shape(ZELActorFrameShape::kPolygon, 40, 40, int32_t(kGreen));
    diamond.points = 4;
    KeyTarget upright;
    DrawOn(upright, diamond);
    EXPECT_TRUE(Is(upright, 20, 2, kGreen));
    EXPECT_TRUE(Is(upright, 3, 3, kKey));
    EXPECT_TRUE(Is(upright, 20, 20, kGreen));

    diamond.flags = ZELActorFrame::kRotation;
    diamond.angle = 45;
    KeyTarget turned;
    DrawOn(turned, diamond);
    EXPECT_TRUE(Is(turned, 7, 7, kGreen));
    EXPECT_TRUE(Is(turned, 20, 0, kKey));
}

// Depth 100 puts the inner vertices at half the radius; depth 0 on the
// outer ellipse, which fills the notches between the points.
TEST_F(ShapeFrameTest, StarDepthSetsTheInnerRadius) {
    struct Case {
        int32_t depth;
        uint32_t notch;
    };
    for (const Case& c : {Case{100, kKey}, Case{0, kRed}}) {
        SCOPED_TRACE(c.depth);
        ZELActorFrameShape star = Shape(ZELActorFrameShape::kStar, 60, 60, int32_t(kRed));
        star.points = 4;
        star.starDepth = c.depth;
        KeyTarget target;
        DrawOn(target, star);
        // Between the top and right points, at three quarters of the radius.
        EXPECT_TRUE(Is(target, 30 + 15, 30 - 15, c.notch));
        EXPECT_TRUE(Is(target, 30, 3, kRed));
    }
}

// The outline scales with the frame but never vanishes.
TEST_F(ShapeFrameTest, AThinOutlineSurvivesScalingDown) {
    ZELActorFrameShape circle = Shape(ZELActorFrameShape::kCircle, 160, 0, int32_t(kWhite), 1, int32_t(kBlack));
    KeyTarget target;
    DrawOn(target, circle, 0.25);
    EXPECT_EQ(Drawn(target), (RECT{0, 0, 40, 40}));
    EXPECT_TRUE(Is(target, 0, 20, kBlack));
    EXPECT_TRUE(Is(target, 20, 20, kWhite));
}

// Stored values that would divide by zero or loop without end draw nothing
// or something bounded, and never fault.
TEST_F(ShapeFrameTest, DegenerateShapesDrawSafely) {
    struct Case {
        int32_t type;
        int32_t width;
        int32_t height;
        int32_t points;
        int32_t depth;
        int drawsSomething;  // 0 no, 1 yes, -1 either
    };
    for (const Case& c : {Case{ZELActorFrameShape::kPolygon, 40, 40, 0, 100, 0},
                          Case{ZELActorFrameShape::kStar, 40, 40, -3, 100, 0},
                          Case{ZELActorFrameShape::kStar, 40, 40, 5, -100, 1},
                          Case{ZELActorFrameShape::kStar, 40, 40, 5, INT32_MIN, 1},
                          Case{ZELActorFrameShape::kPolygon, 40, 30, INT32_MAX, 100, 1},
                          Case{ZELActorFrameShape::kEllipse, 0, 40, 5, 100, 0},
                          Case{ZELActorFrameShape::kRectangle, INT32_MAX, INT32_MAX, 5, 100, -1},
                          Case{9, 40, 40, 5, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.points << " " << c.depth);
        ZELActorFrameShape shape = Shape(c.type, c.width, c.height, int32_t(kRed), 2, int32_t(kBlue));
        shape.points = c.points;
        shape.starDepth = c.depth;
        shape.flags = ZELActorFrame::kRotation;
        shape.angle = 10;
        KeyTarget target;
        DrawOn(target, shape);
        if (c.drawsSomething != -1) {
            EXPECT_EQ(Drawn(target).right > 0, c.drawsSomething == 1);
        }
    }
}

// On an 8-bit target the work bitmap can only be blitted with a palette:
// the one the frame was given.
TEST_F(ShapeFrameTest, WorkBitmapShapesShowOnEightBitTargets) {
    auto palette = stretch_test::DistinctPalette();
    ZELActorFrameShape block = Shape(ZELActorFrameShape::kBlock, 1, 1, int32_t(kWhite));
    block.flags = 0x01;  // sized as a bitmap: through the work bitmap
    block.sizeX = 10;
    block.sizeY = 10;
    Target target(64, 64, 8, palette.get(), stretch_test::kBlackIndex);
    block.Draw(target.DC(), 1.0, 0, 0, RECT{0, 0, 64, 64}, kKey, 0, palette.get());
    EXPECT_EQ(target.Raw(5, 5), stretch_test::kWhiteIndex);
    EXPECT_EQ(target.Raw(9, 9), stretch_test::kWhiteIndex);
    EXPECT_EQ(target.Raw(20, 20), stretch_test::kBlackIndex);
}

TEST(ShapePredicateTest, DirectRotationByShapeAndFlags) {
    struct Case {
        int32_t type;
        int32_t width;
        int32_t height;
        int32_t flags;
        bool direct;
        bool canRotate;
    };
    using S = ZELActorFrameShape;
    for (const Case& c : {Case{S::kBlock, 1, 1, 0x11, true, true}, Case{S::kCircle, 10, 99, 0x0, true, true},
                          Case{S::kCircle, 10, 10, 0x1, false, false}, Case{S::kCircle, 10, 10, 0x41, true, true},
                          Case{S::kCircle, 10, 10, 0x10, false, false}, Case{S::kEllipse, 10, 20, 0x0, false, false},
                          Case{S::kEllipse, 10, 10, 0x0, true, true}, Case{S::kPolygon, 10, 10, 0x2, false, true},
                          Case{S::kStar, 10, 10, 0x10, false, false}, Case{S::kRectangle, 10, 10, 0x0, false, true},
                          Case{S::kRectangle, 10, 10, 0x10, false, false}, Case{7, 10, 10, 0x0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.type << " flags " << c.flags);
        ZELActorFrameShape shape;
        shape.shapeType = c.type;
        shape.width = c.width;
        shape.height = c.height;
        shape.flags = c.flags;
        EXPECT_EQ(shape.DrawsRotatedDirectly(), c.direct);
        EXPECT_EQ(shape.CanDrawRotated(), c.canRotate);
    }
}

// A shape GDI turns itself keeps an unturned box.
TEST(ShapePredicateTest, DirectlyTurnedShapesKeepAnUnturnedBox) {
    ZELActorFrameShape circle;
    circle.width = 40;
    circle.flags = ZELActorFrame::kRotation;
    circle.angle = 30;
    RECT box{};
    circle.GetRotatedBounds(box, nullptr, nullptr);
    EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
    circle.shapeType = ZELActorFrameShape::kRectangle;
    circle.height = 20;
    circle.GetRotatedBounds(box, nullptr, nullptr);
    EXPECT_NE(box, (RECT{0, 0, 40, 20}));
}

TEST(ShapeRecordTest, ContentSizeByType) {
    struct Case {
        int32_t type;
        SIZE size;
    };
    for (const Case& c : {Case{0, {1, 1}}, Case{1, {30, 30}}, Case{2, {30, 20}}, Case{5, {30, 20}}, Case{6, {0, 0}}}) {
        ZELActorFrameShape shape;
        shape.shapeType = c.type;
        shape.width = 30;
        shape.height = 20;
        SIZE size{};
        shape.GetContentSize(size, nullptr);
        EXPECT_EQ(size.cx, c.size.cx) << c.type;
        EXPECT_EQ(size.cy, c.size.cy) << c.type;
    }
}

}  // namespace
}  // namespace scene_test
