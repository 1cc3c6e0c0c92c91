/*
 * Blits a small source surface onto a target, then reads pixels or mask values back and compares
 * them with hand-worked results. The target is made first because the source is created from it,
 * and both are filled before BlitRects gets the source, destination and clip rectangles, in that
 * order. Where a test leaves the target unfilled, it counts on new pixels being 0, so an undrawn
 * pixel reads as 0.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQPalette.h"
#include "GfxLib/effects/TQSimpleEffectBlitter.h"
#include "SurfacePair.h"

namespace effect_test {
namespace {

// Passed as all three rectangles, this gives a same-size blit in which the clip cuts nothing off.
constexpr RECT kRow{0, 0, 8, 1};

TEST(SimpleEffectBlitterTest, HalfAlphaOfWhiteOverBlackGives127AndFullAlphaTheSource) {
    auto target = MakeSurface(nullptr, 24, kRow);
    auto source = MakeSurface(target.get(), 24, kRow, TQGfxSurface::kAlphaMask);
    FillPixels(*source, 0xFFFFFF);
    SetMask(*source, 0, 0, 128);
    SetMask(*source, 1, 0, 255);
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(kRow, kRow, kRow);
    // 255 * 128 / 256 is 127.5, cut to 127 (0x7F). The same formula at alpha 255 would give 254,
    // so the next check holds only if full alpha yields the source value itself.
    EXPECT_EQ(GetPixel(*target, 0, 0) & 0xFFFFFF, 0x7F7F7Fu);
    EXPECT_EQ(GetPixel(*target, 1, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Mask value 2 was never set. The source is white there too, so black shows that the mask
    // starts at 0 and that alpha 0 draws nothing.
    EXPECT_EQ(GetPixel(*target, 2, 0) & 0xFFFFFF, 0u);
}

// A row of one colour whose dithered indices change as the error builds up;
// a gap (key pixel or transparent pixel) at x = 2 restarts the pattern.
class DitherRestartTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(DitherRestartTest, TheErrorRestartsAfterEveryUncoveredPixel) {
    const int32_t mode = GetParam();
    auto target = MakeSurface(nullptr, 8, kRow);
    auto source = MakeSurface(target.get(), 24, kRow, mode);
    // Index 7 marks what was not drawn, so the gap at x = 2 can be recognised afterwards.
    FillPixels(*target, 7);
    FillPixels(*source, 0x1E5A96);
    if (mode == TQGfxSurface::kColourKey) SetPixel(*source, 2, 0, 0xFF00FF);
    for (LONG x = 0; x < 8; ++x)
        if (mode != TQGfxSurface::kColourKey) SetMask(*source, x, 0, x == 2 ? 0 : 255);
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(kRow, kRow, kRow);
    // A colour that the palette matched exactly would give equal indices along the row, and the
    // restart checks below would then pass without proving anything.
    ASSERT_NE(GetPixel(*target, 0, 0), GetPixel(*target, 1, 0)) << "the colour must carry an error";
    EXPECT_EQ(GetPixel(*target, 2, 0), 7u);
    // Pixels 3 and 4 repeat pixels 0 and 1 only if the error is dropped at the gap. Carried across
    // it, the error left by pixel 1 would go into pixel 3.
    EXPECT_EQ(GetPixel(*target, 3, 0), GetPixel(*target, 0, 0));
    EXPECT_EQ(GetPixel(*target, 4, 0), GetPixel(*target, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Gaps, DitherRestartTest,
                         ::testing::Values(TQGfxSurface::kColourKey, TQGfxSurface::kAlphaMask));

TEST(SimpleEffectBlitterTest, BitMaskOntoABitMaskLeavesTheUnionOfBoth) {
    const RECT r{0, 0, 12, 1};
    auto target = MakeSurface(nullptr, 24, r, TQGfxSurface::kBitMask);
    auto source = MakeSurface(target.get(), 24, r, TQGfxSurface::kBitMask);
    for (LONG x = 0; x < 12; ++x) {
        SetMask(*source, x, 0, x % 3 == 0);
        SetMask(*target, x, 0, x % 2 == 0);
    }
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(r, r, r);
    // Twelve pixels hold every combination twice: x = 0 is set in both masks, 2 only in the
    // target, 3 only in the source, 1 in neither. Pixel 2 would be lost if the source bits
    // replaced the target's instead of joining them.
    for (LONG x = 0; x < 12; ++x) EXPECT_EQ(GetMask(*target, x, 0), uint32_t(x % 3 == 0 || x % 2 == 0)) << x;
}

TEST(SimpleEffectBlitterTest, KeyedSixteenBitsAreDrawnByTheStretchFallbackAtTheSameSize) {
    auto target = MakeSurface(nullptr, 16, kRow);
    auto source = MakeSurface(target.get(), 16, kRow, TQGfxSurface::kColourKey);
    FillPixels(*target, 0x1234);
    // Odd pixels get 0x00FF, the low word of the magenta key, and must leave 0x1234 showing. Even
    // ones get 0x0100 to 0x0106, which differ from the key and from the background.
    for (LONG x = 0; x < 8; ++x) SetPixel(*source, x, 0, x % 2 ? 0x00FF00FF & 0xFFFF : 0x0100 + uint32_t(x));
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(kRow, kRow, kRow);
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(*target, x, 0), x % 2 ? 0x1234u : 0x0100u + uint32_t(x)) << x;
}

TEST(SimpleEffectBlitterTest, RectanglesOfDifferentSizesDrawNothing) {
    auto target = MakeSurface(nullptr, 24, kRow);
    auto source = MakeSurface(target.get(), 24, kRow, TQGfxSurface::kAlphaMask);
    FillPixels(*source, 0xFFFFFF);
    TQGfxSurface& s = *source;
    s.ClearMask(kRow, 255);
    // The source is 4 wide and the destination 8. White pixels under a full mask would show up at
    // once if anything were drawn.
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(RECT{0, 0, 4, 1}, kRow, kRow);
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(*target, x, 0), 0u);
}

// Whole mask words, bytes and alpha runs are only taken while the clip
// still holds that many pixels.
struct RunCase {
    int depth;
    int32_t mode;
    // Ends the clip inside a run: 31 is one pixel short of a 32-bit mask word and 7 one short of a
    // mask byte. The row is 40 wide, so an overrun lands in pixels the test reads.
    LONG clipWidth;
};

class RunAtTheClipTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunAtTheClipTest, NothingPastTheClipIsWritten) {
    const RunCase& c = GetParam();
    const RECT r{0, 0, 40, 1};
    auto target = MakeSurface(nullptr, c.depth, r);
    auto source = MakeSurface(target.get(), c.depth, r, c.mode);
    FillPixels(*source, 0x00ABCDEF);
    source->ClearMask(r, 255);
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(r, r, RECT{0, 0, c.clipWidth, 1});
    // Read back rather than written as a constant, because 0x00ABCDEF does not fit into 16 bits
    // and the stored value depends on the depth.
    const uint32_t drawn = GetPixel(*source, 0, 0);
    for (LONG x = 0; x < 40; ++x) EXPECT_EQ(GetPixel(*target, x, 0), x < c.clipWidth ? drawn : 0u) << x;
}

INSTANTIATE_TEST_SUITE_P(Runs, RunAtTheClipTest,
                         ::testing::Values(RunCase{32, TQGfxSurface::kBitMask, 31}, RunCase{24, TQGfxSurface::kBitMask, 7},
                                           RunCase{16, TQGfxSurface::kBitMask, 5}, RunCase{24, TQGfxSurface::kAlphaMask, 3},
                                           RunCase{16, TQGfxSurface::kAlphaMask, 6}));

// A direct routine would write source-sized pixels; the fallback, which
// reads destination-sized ones, draws nothing either.
TEST(SimpleEffectBlitterTest, SourceOfAnotherDepthIsNotDrawn) {
    auto target = MakeSurface(nullptr, 32, kRow);
    auto source = MakeSurface(target.get(), 16, kRow, TQGfxSurface::kAlphaMask);
    FillPixels(*source, 0xFFFF);
    // With the mask full, only the difference in depth can keep the target at 0.
    source->ClearMask(kRow, 255);
    TQSimpleEffectBlitter(source.get(), target.get()).BlitRects(kRow, kRow, kRow);
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(*target, x, 0), 0u);
}

}  // namespace
}  // namespace effect_test
