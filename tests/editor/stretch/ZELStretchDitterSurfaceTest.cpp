#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQPixelFormat.h"
#include "StretchTestSupport.h"
#include "ZELStretchDitter.h"

namespace stretch_test {
namespace {

using dx_test::ReadPixel;

constexpr uint8_t kUntouched = 7;
constexpr int kWidth = 4, kHeight = 3;

// Greys in steps of 8 dither without error; (3, 1) is the source key and
// (2, 2) a genuine pixel of the target key.
std::unique_ptr<TQMaskDIBBuffer> GreyImage() {
    uint32_t colours[kWidth * kHeight];
    for (int i = 0; i < kWidth * kHeight; ++i) colours[i] = RGB(8 * i, 8 * i, 8 * i);
    colours[1 * kWidth + 3] = kGreen;
    colours[2 * kWidth + 2] = kMagenta;
    return TrueColourImage(kWidth, kHeight, colours);
}

uint32_t ExpectedIndex(int x, int y) {
    if (x == 3 && y == 1) return kKeyIndex;
    if (x == 2 && y == 2) return kNearKeyIndex;
    return kBlackIndex + 8 * (y * kWidth + x);
}

class StretchDitterSurface : public dx_test::DxFixture {
protected:
    void Open(int depth, const std::string& faults = "") {
        Use(dx_test::Display("1024x768x32", dx_test::kSmallModes, faults));
        session_ = OpenSession(64, 48, depth);
        ASSERT_TRUE(session_);
        root_ = OpenRoot(*session_, 64, 48);
        ASSERT_TRUE(root_);
        layer_ = OpenLayer(*root_, RECT{0, 0, 8, 4});
        ASSERT_TRUE(layer_);
        dx_test::FillSurface(layer_->GetDDSurface(), kUntouched);
    }
    uint32_t Pixel(int x, int y) { return ReadPixel(layer_->GetDDSurface(), x, y); }

    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
    std::unique_ptr<TQDXObjectSurface> layer_;
};

// The reduced picture is copied into the locked pixels; a destination that
// starts above and left of the surface loses its first row and column.
TEST_F(StretchDitterSurface, EightBitSurfaceTakesTheReducedPictureClipped) {
    Open(8);
    auto palette = DistinctPalette();
    auto image = GreyImage();
    ZELStretchDitter::Blit(*layer_, *image, RECT{-1, -1, 3, 2}, RECT{0, 0, kWidth, kHeight}, kGreen, kMagenta,
                           palette.get());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t expected = x < 3 && y < 2 ? ExpectedIndex(x + 1, y + 1) : kUntouched;
            EXPECT_EQ(Pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(StretchDitterSurface, EightBitSurfaceWithoutPaletteIsLeftAlone) {
    Open(8);
    auto image = GreyImage();
    ZELStretchDitter::Blit(*layer_, *image, RECT{0, 0, 4, 3}, RECT{0, 0, kWidth, kHeight}, kGreen, kMagenta,
                           nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(x, y), kUntouched);
}

// Deeper surfaces are drawn through their drawing context: the keys are
// settled as on any 16-bit device, in the surface's own pixel layout.
TEST_F(StretchDitterSurface, DeeperSurfaceIsDrawnThroughItsContext) {
    Open(16);
    const uint32_t colours[] = {kMagenta, kGreen};
    auto image = TrueColourImage(2, 1, colours);
    ZELStretchDitter::Blit(*layer_, *image, RECT{4, 2, 6, 3}, RECT{0, 0, 2, 1}, kGreen, kMagenta, nullptr);
    TQPixelFormat format;
    layer_->GetPixelFormat(format);
    EXPECT_EQ(Pixel(4, 2), format.PixelFromColour(0x00F700FF));
    EXPECT_EQ(Pixel(5, 2), format.PixelFromColour(kMagenta));
    EXPECT_EQ(Pixel(3, 2), kUntouched);
}

// A lost surface throws from GetDC; the blit traces it and returns.
TEST_F(StretchDitterSurface, ExceptionIsTracedAndSwallowed) {
    Open(16, "lose-surfaces-at-frame:1");
    root_->EndDraw();
    ASSERT_EQ(layer_->GetDDSurface()->IsLost(), DDERR_SURFACELOST);
    platform::test::ClearCaptures();
    const uint32_t colours[] = {kMagenta};
    auto image = TrueColourImage(1, 1, colours);
    EXPECT_NO_THROW(ZELStretchDitter::Blit(*layer_, *image, RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}, kGreen, kMagenta,
                                           nullptr));
    EXPECT_TRUE(TraceContains("Exception thrown in ZELStretchDitter::Blit() (TQGfxSurface)\n"))
        << platform::test::DebugOutput();
    EXPECT_FALSE(TraceContains("(TQGfxDC)"));
}

}  // namespace
}  // namespace stretch_test
