/*
 * Checks the stretching blitter pixel by pixel, on enlargement, mask output, dithering under a
 * clip and a depth it cannot write, and then the GDI blitter. The stretch tests call BlitRects
 * directly, while the GDI test lets the layer create its own blitter and draws by invalidating and
 * updating the parent.
 */
#include <gtest/gtest.h>

#include "GfxLib/effects/TQBlitDepthException.h"
#include "GfxLib/effects/TQGDIBlitter.h"
#include "GfxLib/effects/TQStretchBlitter.h"
#include "SurfacePair.h"

namespace effect_test {
namespace {

TEST(StretchBlitterTest, DoublesEachSourcePixelAndSetsTheMaskUnderTheSetBits) {
    auto target = MakeSurface(nullptr, 24, RECT{0, 0, 4, 4}, TQGfxSurface::kAlphaMask);
    auto source = MakeSurface(target.get(), 24, RECT{0, 0, 2, 2}, TQGfxSurface::kBitMask);
    for (LONG i = 0; i < 4; ++i) SetPixel(*source, i % 2, i / 2, 0x10 * uint32_t(i + 1));
    for (LONG i = 0; i < 4; ++i) SetMask(*source, i % 2, i / 2, i != 3);
    // The 7 is neither expected result, so the blit has to write the mask both ways: 255 under set
    // source bits and 0 under clear ones.
    for (LONG i = 0; i < 16; ++i) SetMask(*target, i % 4, i / 4, 7);
    TQStretchBlitter(source.get(), target.get()).BlitRects(RECT{0, 0, 2, 2}, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4});
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x) {
            // Maps a target pixel back to its source pixel, row by row: (3, 1) gives 0 * 2 + 1 =
            // 1, whose colour is 0x20.
            const LONG i = (y / 2) * 2 + x / 2;
            EXPECT_EQ(GetPixel(*target, x, y), i == 3 ? 0u : 0x10u * uint32_t(i + 1)) << x << "," << y;
            EXPECT_EQ(GetMask(*target, x, y), i == 3 ? 0u : 255u) << x << "," << y;
        }
}

// Dithering starts at the row start whatever the clip, so a clipped blit
// writes exactly the pixels an unclipped one writes there.
TEST(StretchBlitterTest, ClippedDitherMatchesTheWholeRow) {
    const RECT r{0, 0, 16, 1};
    auto whole = MakeSurface(nullptr, 8, r);
    auto clipped = MakeSurface(nullptr, 8, r);
    auto source = MakeSurface(whole.get(), 24, r);
    // The colour changes at every pixel, so the dither error does too. At x = 15 it is 0x4B78A5,
    // so no channel carries into the next.
    for (LONG x = 0; x < 16; ++x) SetPixel(*source, x, 0, 0x1E5A96 + uint32_t(x) * 0x030201);
    TQStretchBlitter(source.get(), whole.get()).BlitRects(r, r, r);
    // Pixel 5 must already carry the error of the five clipped pixels before it; starting afresh
    // at the clip edge could choose other indices.
    TQStretchBlitter(source.get(), clipped.get()).BlitRects(r, r, RECT{5, 0, 16, 1});
    for (LONG x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(*clipped, x, 0), x < 5 ? 0u : GetPixel(*whole, x, 0)) << x;
}

TEST(StretchBlitterTest, TargetDepthWithoutMapFunctionsThrows) {
    auto target = MakeSurface(nullptr, 4, RECT{0, 0, 4, 4});
    auto source = MakeSurface(target.get(), 24, RECT{0, 0, 4, 4});
    // Built outside EXPECT_THROW, since the constructor must accept the depth and only BlitRects
    // may throw.
    TQStretchBlitter blitter(source.get(), target.get());
    EXPECT_THROW(blitter.BlitRects(RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}), TQBlitDepthException);
}

// An opaque DIB on a parent of another depth, drawn through the tree: GDI
// converts the pixels and keeps to the area being repainted.
TEST(GDIBlitterTest, ConvertsAndKeepsToTheArea) {
    auto parent = MakeSurface(nullptr, 16, RECT{0, 0, 8, 4});
    auto layer = MakeSurface(parent.get(), 24, RECT{0, 0, 8, 4});
    layer->SetRect(RECT{0, 0, 8, 4}, false);
    layer->SetClipRect(RECT{0, 0, 8, 4}, false);
    parent->SetRect(RECT{0, 0, 8, 4}, false);
    parent->SetClipRect(RECT{0, 0, 8, 4}, false);
    layer->CreateBlitter();
    // Without this check, another blitter could produce the same pixels and the GDI path would go
    // untested.
    ASSERT_NE(dynamic_cast<TQGDIBlitter*>(layer->GetBlitter()), nullptr);
    FillPixels(*layer, 0xFF0000);  // red
    // Right and bottom are exclusive, so 3 x 2 pixels are repainted.
    parent->Invalidate(RECT{2, 1, 5, 3});
    parent->Update(true);
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Red 255 keeps its top five bits, 31, and 31 << 11 is 0xF800, so the 16-bit parent is
            // laid out as 5-6-5.
            EXPECT_EQ(GetPixel(*parent, x, y), inside ? 0xF800u : 0u) << x << "," << y;
        }
}

}  // namespace
}  // namespace effect_test
