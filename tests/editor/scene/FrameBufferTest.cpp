// The frame buffer: one strip per distinct actor, drawn once on the key,
// with a cell per frame.
#include "DxTestSupport.h"
#include "GfxLib/TQDXBuffer.h"
#include "SceneFixtures.h"
#include "view/ZELFrameBuffer.h"

namespace scene_test {
namespace {

// Renders actors into strips on a test display and reads pixels and cells back. Open builds the
// session, the root surface and then the frame buffer; an actor gets its strip when it is
// registered, when its slot is ensured or when a frame image is first asked for. The frame buffer
// writes to the actors when it goes away, so the fixture keeps them alive until it is gone. Blocks
// and ellipses serve as frames because their filled and empty pixels are easy to predict.
ZELActorFrameShape* Block(int32_t width, int32_t height, COLORREF colour) {
    auto* frame = new ZELActorFrameShape;
    frame->shapeType = ZELActorFrameShape::kBlock;
    frame->flags = 0x41;
    frame->sizeX = width;
    frame->sizeY = height;
    frame->fillColour = int32_t(colour);
    return frame;
}

// Unlike Block, this sets the shape's natural width and height and no flags. The line width of 0
// leaves the fill colour without an outline.
ZELActorFrameShape* Ellipse(int32_t width, int32_t height, COLORREF colour) {
    auto* frame = new ZELActorFrameShape;
    frame->shapeType = ZELActorFrameShape::kEllipse;
    frame->width = width;
    frame->height = height;
    frame->fillColour = int32_t(colour);
    frame->lineWidth = 0;
    return frame;
}

class FrameBufferTest : public dx_test::DxFixture {
protected:
    bool Open(int depth) {
        Use(dx_test::Display());
        session_ = OpenSession(64, 48, depth);
        if (!session_) return false;
        root_ = OpenRoot(*session_, 64, 48);
        if (!root_) return false;
        buffer_ = std::make_unique<ZELFrameBuffer>(session_.get(), root_.get());
        return true;
    }
    // Actors outlive the frame buffer, which tells them when it forgets
    // their strips.
    ZELActor& NewActor() { return *actors_.emplace_back(std::make_unique<ZELActor>()); }
    // The order matters: the frame buffer goes first, while the actors it notifies and the
    // surfaces it was given still exist. A second call does nothing, so a test may close early and
    // TearDown may follow.
    void Close() {
        buffer_.reset();
        actors_.clear();
        root_.reset();
        session_.reset();
    }
    void TearDown() override {
        // Whatever was made on the display is released before the base fixture takes its own part
        // down. It runs after a failed assertion too.
        Close();
        DxFixture::TearDown();
    }
    // The pixel of frame `index`'s strip at (x, y) of the strip.
    uint32_t StripPixel(ZELActor& actor, int x, int y) {
        TQDXBuffer* strip = nullptr;
        RECT cell{};
        // No slot needs to be ensured beforehand; the call makes the strip on demand. Frame 0 is
        // used just to reach the strip, since x and y count from the strip's corner and can lie in
        // another frame's cell.
        EXPECT_TRUE(actor.GetFrameImage(buffer_.get(), 0, strip, cell));
        // The mask clears the top byte, so the fallback value can never equal a real pixel.
        return strip ? dx_test::ReadPixel(strip->GetSurface(), x, y) & 0x00FFFFFF : 0xDEADBEEF;
    }

    // Members are destroyed in reverse order, so the frame buffer goes before the actors even
    // without Close.
    std::vector<std::unique_ptr<ZELActor>> actors_;
    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
    std::unique_ptr<ZELFrameBuffer> buffer_;
};

TEST_F(FrameBufferTest, FramesLieSideBySideInOneStrip) {
    ASSERT_TRUE(Open(32));
    ZELActor& actor = NewActor();
    actor.AddFrame(Block(40, 20, kRed));
    actor.AddFrame(Ellipse(60, 50, kGreen));
    ASSERT_TRUE(actor.EnsureFrameBufferSlot(buffer_.get()));
    TQDXBuffer* first = nullptr;
    TQDXBuffer* second = nullptr;
    RECT cell{};
    ASSERT_TRUE(actor.GetFrameImage(buffer_.get(), 0, first, cell));
    EXPECT_EQ(cell, (RECT{0, 0, 40, 20}));
    ASSERT_TRUE(actor.GetFrameImage(buffer_.get(), 1, second, cell));
    EXPECT_EQ(cell, (RECT{40, 0, 100, 50}));
    EXPECT_EQ(first, second);
    // The widths add up, 40 + 60, and the height is that of the tallest frame, 50.
    EXPECT_EQ(first->GetRect(), (RECT{0, 0, 100, 50}));
    EXPECT_EQ(first->GetColourKey(), ZELFrameBuffer::kKeyColour);
}

// What no frame draws is the key: under the short frame, and the corners
// of the ellipse's cell.
TEST_F(FrameBufferTest, TheStripIsTheKeyWhereNothingIsDrawn) {
    ASSERT_TRUE(Open(32));
    ZELActor& actor = NewActor();
    actor.AddFrame(Block(40, 20, kRed));
    actor.AddFrame(Ellipse(60, 50, kGreen));
    // Point (5, 30) lies under the block, which is only 20 high. The ellipse's cell starts at x =
    // 40, so (41, 1) is in its empty corner and (70, 25) at its centre.
    struct Case {
        int x;
        int y;
        uint32_t pixel;
    };
    // Pixels of the 32-bit strip: red in the high byte.
    for (const Case& c : {Case{5, 5, 0xFF0000}, Case{5, 30, 0xFF00FF}, Case{41, 1, 0xFF00FF}, Case{70, 25, 0x00FF00}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(StripPixel(actor, c.x, c.y), c.pixel);
    }
}

TEST_F(FrameBufferTest, AnActorIsRenderedOnce) {
    ASSERT_TRUE(Open(16));
    ZELActor& actor = NewActor();
    actor.AddFrame(Block(10, 10, kRed));
    const int32_t slot = buffer_->RegisterActor(&actor);
    EXPECT_EQ(buffer_->RegisterActor(&actor), slot);
    EXPECT_EQ(buffer_->GetStripCount(), 1);
    ZELActor* copy = actor.Clone();
    // The fixture takes the clone over so that it outlives the frame buffer.
    actors_.emplace_back(copy);
    EXPECT_NE(buffer_->RegisterActor(copy), slot);
    EXPECT_EQ(buffer_->GetStripCount(), 2);
    // Registering the same actor twice has not entered it twice.
    EXPECT_EQ(buffer_->GetActorInfo(slot)->actors.GetCount(), 1);
}

// An actor without frames has a strip but no cell, so no sprite can show a
// frame of it.
TEST_F(FrameBufferTest, AnActorWithoutFramesHasNoCells) {
    ASSERT_TRUE(Open(16));
    ZELActor& actor = NewActor();
    ASSERT_TRUE(actor.EnsureFrameBufferSlot(buffer_.get()));
    const ZELFrameBuffer::ActorInfo* info = buffer_->GetActorInfo(actor.GetFrameBufferSlot());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frames.GetSize(), 0);
    TQDXBuffer* strip = nullptr;
    RECT cell{};
    EXPECT_FALSE(actor.GetFrameImage(buffer_.get(), 0, strip, cell));
    // A failed call leaves the caller's pointer as it was.
    EXPECT_EQ(strip, nullptr);
    EXPECT_EQ(buffer_->GetStripCount(), 1);
}

TEST_F(FrameBufferTest, NoCellOutsideTheFramesOrForStrangers) {
    ASSERT_TRUE(Open(16));
    ZELActor& actor = NewActor();
    actor.AddFrame(Block(10, 10, kRed));
    ASSERT_NE(buffer_->RegisterActor(&actor), -1);
    ZELActor& stranger = NewActor();
    stranger.AddFrame(Block(10, 10, kRed));
    TQDXBuffer* strip = nullptr;
    RECT cell{};
    // 65536 has zero in its low 16 bits, so an index cut to 16 bits would wrongly find frame 0.
    for (int32_t index : {-1, 1, 65536})
        EXPECT_FALSE(buffer_->GetFrame(0, &actor, index, strip, cell)) << index;
    // A valid slot is not enough: the actor passed must be one registered for it.
    EXPECT_FALSE(buffer_->GetFrame(0, &stranger, 0, strip, cell));
    EXPECT_FALSE(buffer_->GetFrame(0, nullptr, 0, strip, cell));
}

// Strips no display would make are refused, and the actor tries again.
TEST_F(FrameBufferTest, OversizedStripsAreRefused) {
    ASSERT_TRUE(Open(16));
    struct Case {
        int32_t width;
        int32_t height;
        int frames;
    };
    // Besides one side just over the limit, two frames of 9000 add up to 18000, a single frame of
    // 16000 by 16000 has 256 million pixels, and three widths of INT32_MAX overflow a 32-bit sum.
    for (const Case& c : {Case{ZELFrameBuffer::kMaxStripSide + 1, 10, 1}, Case{10, ZELFrameBuffer::kMaxStripSide + 1, 1},
                          Case{9000, 10, 2}, Case{16000, 16000, 1}, Case{INT32_MAX, INT32_MAX, 3}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ZELActor& actor = NewActor();
        for (int i = 0; i < c.frames; ++i) actor.AddFrame(Block(c.width, c.height, kRed));
        EXPECT_FALSE(actor.EnsureFrameBufferSlot(buffer_.get()));
        EXPECT_EQ(actor.GetFrameBufferSlot(), -1);
    }
    EXPECT_EQ(buffer_->GetStripCount(), 0);
}

TEST_F(FrameBufferTest, ForgettingTheStripsResetsTheActors) {
    ASSERT_TRUE(Open(16));
    ZELActor& actor = NewActor();
    actor.AddFrame(Block(10, 10, kRed));
    ASSERT_TRUE(actor.EnsureFrameBufferSlot(buffer_.get()));
    EXPECT_NE(actor.GetFrameBufferSlot(), -1);
    // Destroying the frame buffer is what clears the slot; the actor itself lives on in the
    // fixture.
    buffer_.reset();
    EXPECT_EQ(actor.GetFrameBufferSlot(), -1);
    EXPECT_FALSE(actor.EnsureFrameBufferSlot(nullptr));
}

// Keys are pixel values of the display's format; on 8 bits the frames need
// the session's palette, which the frame buffer hands them.
TEST_F(FrameBufferTest, StripsAreKeyedInEveryDepth) {
    struct Case {
        int depth;
        uint32_t key;
    };
    // Magenta in 5-6-5 bits is 0xF800 for red plus 0x001F for blue, hence 0xF81F; on 8 bits the
    // key is a palette index.
    for (const Case& c : {Case{16, 0xF81F}, Case{24, 0xFF00FF}, Case{8, 253}}) {
        SCOPED_TRACE(c.depth);
        ASSERT_TRUE(Open(c.depth));
        ZELActor& actor = NewActor();
        ZELActorFrameShape* sized = Block(10, 10, kWhite);
        sized->flags = 0x01;  // through the work bitmap
        actor.AddFrame(sized);
        actor.AddFrame(Ellipse(20, 20, kWhite));
        // Point (0, 15) lies under the 10-pixel block in a strip 20 high. The ellipse's cell
        // starts at x = 10, so (20, 10) below is its centre.
        EXPECT_EQ(StripPixel(actor, 0, 15), c.key);
        EXPECT_NE(StripPixel(actor, 5, 5), c.key);
        EXPECT_NE(StripPixel(actor, 20, 10), c.key);
        // The next depth needs a new session, so the old one is taken down inside the loop.
        Close();
    }
}

}  // namespace
}  // namespace scene_test
