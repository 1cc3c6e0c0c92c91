/*
 * Checks how a layer's pixels reach the root surface: proportional clipping as plain arithmetic,
 * then real blits with copying, stretching, colour keys and lost surfaces. The blit tests open a
 * 16-bit 64x48 root filled with one background value and give each layer pixel a value computed
 * from its position. Reading the root back then shows which source pixel landed where and which
 * pixels were left alone.
 */
#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQDXBlitter.h"
#include "GfxLib/TQDXSurfaceLostException.h"

namespace dx_test {
namespace {

struct ClipCase {
    RECT area;
    RECT source;
    RECT destination;
};

class ProportionalClipTest : public ::testing::TestWithParam<ClipCase> {};

// The source is half the size of the destination, so each cut takes half as many source pixels. An
// area ending at x = 150 removes 50 of 100 destination columns and 25 of 50 source columns.
TEST_P(ProportionalClipTest, SourceShrinksWithTheDestination) {
    const ClipCase& c = GetParam();
    RECT source{0, 0, 50, 50}, destination{100, 100, 200, 200};
    TQDXBlitter::ClipProportionally(source, destination, c.area);
    EXPECT_TRUE(TQRectsEqual(source, c.source))
        << source.left << "," << source.top << "," << source.right << "," << source.bottom;
    EXPECT_TRUE(TQRectsEqual(destination, c.destination));
}

// The numbers of the two-edge case work out as follows. The right cut keeps 75 of 100 columns, so
// the source ends at 50 * 75 / 100 = 37. The left cut then keeps 50 of those 75, which is 37 * 50
// / 75 = 24 source columns, so the source starts at 37 - 24 = 13. Rows give the same result.
INSTANTIATE_TEST_SUITE_P(
    Edges, ProportionalClipTest,
    ::testing::Values(ClipCase{{0, 0, 150, 999}, {0, 0, 25, 50}, {100, 100, 150, 200}},
                      ClipCase{{150, 0, 999, 999}, {25, 0, 50, 50}, {150, 100, 200, 200}},
                      ClipCase{{0, 0, 999, 150}, {0, 0, 50, 25}, {100, 100, 200, 150}},
                      ClipCase{{0, 150, 999, 999}, {0, 25, 50, 50}, {100, 150, 200, 200}},
                      // Both edges: the left is cut from the already narrowed
                      // source, truncating at each step.
                      ClipCase{{125, 125, 175, 175}, {13, 13, 37, 37}, {125, 125, 175, 175}},
                      ClipCase{{0, 0, 999, 999}, {0, 0, 50, 50}, {100, 100, 200, 200}}));

class DXBlitterTest : public DxFixture {
protected:
    // Faults are applied through Use before the session is opened. A failed assertion here ends
    // only Open, not the test that called it.
    void Open(const std::string& faults = "") {
        Use(Display("1024x768x32", kSmallModes, faults));
        session_ = OpenSession(64, 48, 16);
        ASSERT_TRUE(session_);
        root_ = OpenRoot(*session_, 64, 48);
        ASSERT_TRUE(root_);
        FillSurface(root_->GetDDSurface(), kBackground);
    }
    // A layer of `width` x `height` pixels shown at `where`, pixel (x, y)
    // holding Value(x, y).
    std::unique_ptr<TQDXObjectSurface> Layer(int width, int height, const RECT& where, int32_t mode = 0) {
        // The layer is first placed at its own pixel size, so the surface gets exactly width x
        // height pixels. Setting the clip rectangle to where afterwards makes the blit stretch
        // whenever the two sizes differ.
        auto layer = OpenLayer(*root_, RECT{where.left, where.top, where.left + width, where.top + height}, mode,
                               -1, 0x00FF00FF);
        EXPECT_TRUE(layer);
        layer->SetClipRect(where, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) WritePixel(layer->GetDDSurface(), x, y, Value(x, y));
        return layer;
    }
    // Values are distinct while x stays below 16, and the small layers used here never reach
    // kBackground. Value(3, 1) is 0x113.
    static uint32_t Value(int x, int y) { return uint32_t(0x100 + y * 16 + x); }
    uint32_t Back(int x, int y) { return ReadPixel(root_->GetDDSurface(), x, y); }

    static constexpr uint32_t kBackground = 0x1111;
    // The root is built on the session, so it is declared after it and destroyed before it.
    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
};

TEST_F(DXBlitterTest, CopiesOntoTheRootAtTheDestination) {
    Open();
    auto layer = Layer(4, 2, RECT{10, 20, 14, 22});
    layer->GetBlitter()->Blit(RECT{0, 0, 64, 48});
    EXPECT_EQ(Back(10, 20), Value(0, 0));
    EXPECT_EQ(Back(13, 21), Value(3, 1));
    // These two pixels lie just right and just left of the destination, which spans x = 10 to 13.
    EXPECT_EQ(Back(14, 20), kBackground);
    EXPECT_EQ(Back(9, 20), kBackground);
}

TEST_F(DXBlitterTest, StretchesAndPaintsOnlyTheArea) {
    Open();
    auto layer = Layer(4, 4, RECT{20, 20, 28, 28});
    // Four source pixels cover eight, so column 22 shows source column 1 and row 27 shows source
    // row 3. The layer reaches x = 28, but the area ends at 24, so column 24 must keep the
    // background.
    layer->GetBlitter()->Blit(RECT{20, 20, 24, 48});
    EXPECT_EQ(Back(20, 20), Value(0, 0));
    EXPECT_EQ(Back(22, 20), Value(1, 0));
    EXPECT_EQ(Back(23, 27), Value(1, 3));
    EXPECT_EQ(Back(24, 20), kBackground);
}

TEST_F(DXBlitterTest, KeyedLayerLeavesKeyPixelsUntouched) {
    Open();
    auto layer = Layer(4, 2, RECT{10, 20, 14, 22}, TQGfxSurface::kColourKey);
    // 0xF81F is the key 0x00FF00FF in 5-6-5: red 31 << 11 plus blue 31.
    WritePixel(layer->GetDDSurface(), 1, 0, 0xF81F);
    layer->GetBlitter()->Blit(RECT{0, 0, 64, 48});
    EXPECT_EQ(Back(10, 20), Value(0, 0));
    EXPECT_EQ(Back(11, 20), kBackground);
}

TEST_F(DXBlitterTest, UpdateDrawsTheLayerIntoTheFrameShown) {
    Open();
    auto layer = Layer(4, 2, RECT{10, 20, 14, 22});
    root_->Update(true);
    // Update both draws and flips, so the result is looked for in the front surface and not in the
    // back buffer.
    EXPECT_EQ(ReadPixel(root_->GetFrontSurface(), 12, 21), Value(2, 1));
}

TEST_F(DXBlitterTest, LostRootEndsTheBlit) {
    Open("lose-surfaces-at-frame:1");
    auto layer = Layer(4, 2, RECT{10, 20, 14, 22});
    // This is the first frame shown, which triggers the loss for the layer and the root alike.
    root_->EndDraw();
    // Each attempt restores one of the two surfaces and abandons the frame.
    EXPECT_THROW(layer->GetBlitter()->Blit(RECT{0, 0, 64, 48}), TQDXSurfaceLostException);
    EXPECT_EQ(layer->GetDDSurface()->IsLost(), DD_OK);
    EXPECT_THROW(layer->GetBlitter()->Blit(RECT{0, 0, 64, 48}), TQDXSurfaceLostException);
    EXPECT_EQ(root_->GetFrontSurface()->IsLost(), DD_OK);
    // Both surfaces are restored by now, so this blit goes through. Nothing rewrites the layer's
    // pixels, so the check below relies on the emulated restore keeping their contents.
    layer->GetBlitter()->Blit(RECT{0, 0, 64, 48});
    EXPECT_EQ(Back(10, 20), Value(0, 0));
}

}  // namespace
}  // namespace dx_test
