// Surfaces with an 8-bit alpha mask and a 1-bit mask composited onto an
// opaque layer through the drawing tree, compared with a picture that was
// looked at once and found right. Run with ZEL_UPDATE_GOLDEN=1 to write a
// new picture (and look at it before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQPatternFill.h"
#include "PngFile.h"
#include "SurfacePair.h"

namespace effect_test {
namespace {

constexpr RECT kScreen{0, 0, 96, 64};

void Place(TQGfxSurface& surface, const RECT& where) {
    surface.SetRect(where, false);
    surface.SetClipRect(where, false);
    surface.CreateBlitter();
}

void FillWith(TQGfxSurface& surface, int type, const std::vector<COLORREF>& colours) {
    TQSurfaceLock lock(surface);
    const RECT whole = surface.GetExtent();
    FillPattern(lock.Get(), &whole, type, colours.data(), int(colours.size()), nullptr, nullptr);
}

testing_support::RgbImage Capture(TQGfxSurface& screen) {
    testing_support::RgbImage out;
    out.width = TQRectWidth(kScreen);
    out.height = TQRectHeight(kScreen);
    for (LONG y = 0; y < kScreen.bottom; ++y)
        for (LONG x = 0; x < kScreen.right; ++x) {
            const uint32_t p = GetPixel(screen, x, y);
            out.rgb.push_back(uint8_t(p >> 16));
            out.rgb.push_back(uint8_t(p >> 8));
            out.rgb.push_back(uint8_t(p));
        }
    return out;
}

TEST(MaskedSurfaceGolden, CompositesOntoTheLayerBelow) {
    auto screen = MakeSurface(nullptr, 24, kScreen);
    screen->SetRect(kScreen, false);
    screen->SetClipRect(kScreen, false);
    auto layer = MakeSurface(screen.get(), 24, kScreen);
    Place(*layer, kScreen);
    FillWith(*layer, 1, {RGB(0, 40, 120), RGB(250, 220, 60)});

    // A radial sprite fading in from the left, cut to a disc.
    const RECT glow{10, 8, 58, 56};
    auto alpha = MakeSurface(screen.get(), 24, glow, TQGfxSurface::kAlphaMask);
    Place(*alpha, glow);
    FillWith(*alpha, 5, {RGB(20, 0, 40), RGB(255, 90, 200)});
    for (LONG y = glow.top; y < glow.bottom; ++y)
        for (LONG x = glow.left; x < glow.right; ++x) {
            const LONG dx = x - 34, dy = y - 32;
            SetMask(*alpha, x, y, dx * dx + dy * dy < 24 * 24 ? uint32_t((x - glow.left) * 255 / 47) : 0);
        }

    // A keyed shape whose 1-bit mask is painted by drawing on the surface.
    const RECT badge{50, 20, 90, 60};
    auto masked = MakeSurface(screen.get(), 24, badge, TQGfxSurface::kBitMask);
    Place(*masked, badge);
    FillWith(*masked, 0, {RGB(255, 255, 255), RGB(0, 160, 80)});
    {
        TQSurfaceDCScope dc(*masked);
        ASSERT_TRUE(dc);
        dc->SetPen(RGB(0, 0, 0));
        dc->SetBrush(RGB(0, 90, 30));
        dc->Ellipse(RECT{54, 24, 86, 56});
        dc->FillRect(RECT{52, 38, 88, 42}, RGB(200, 30, 30));
    }

    screen->Invalidate(kScreen);
    screen->Update(true);
    const testing_support::RgbImage drawn = Capture(*screen);
    const std::string golden = std::string(ZEL_SOURCE_DIR) + "/tests/gfxlib/golden/effects__masked_surfaces.png";
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(testing_support::WritePng(golden, drawn));
        GTEST_SKIP() << "wrote " << golden;
    }
    testing_support::RgbImage expected;
    ASSERT_TRUE(testing_support::ReadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    EXPECT_TRUE(expected.rgb == drawn.rgb) << "pixels differ from " << golden;
}

}  // namespace
}  // namespace effect_test
