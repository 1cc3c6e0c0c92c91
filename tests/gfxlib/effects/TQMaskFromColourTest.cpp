#include <gtest/gtest.h>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQPalette.h"
#include "SurfacePair.h"

namespace effect_test {
namespace {

struct ColourCase {
    int depth;
    uint32_t pixel;
    uint32_t colour;
    int tolerance;
    bool transparent;
};

class MaskFromColourTest : public ::testing::TestWithParam<ColourCase> {};

// Pixel 0 is the one under test; pixel 1 stays far from every key. The
// mask starts the other way round to show it is rewritten whole.
TEST_P(MaskFromColourTest, MatchingPixelsBecomeTransparent) {
    const ColourCase& c = GetParam();
    for (int32_t mode : {TQGfxSurface::kBitMask, TQGfxSurface::kAlphaMask}) {
        auto surface = MakeSurface(nullptr, c.depth, RECT{0, 0, 2, 1}, mode);
        SetPixel(*surface, 0, 0, c.pixel);
        SetPixel(*surface, 1, 0, c.depth == 8 ? 0 : c.depth == 16 ? 0x0841 : 0x00404040);
        SetMask(*surface, 0, 0, c.transparent ? 255 : 0);
        surface->MaskFromColour(c.colour, c.tolerance);
        const uint32_t opaque = mode == TQGfxSurface::kBitMask ? 1 : 255;
        EXPECT_EQ(GetMask(*surface, 0, 0), c.transparent ? 0 : opaque) << "mode " << mode;
        EXPECT_EQ(GetMask(*surface, 1, 0), opaque) << "mode " << mode;
    }
}

// The default palette's entry 249 is pure red (index colours name it).
INSTANTIATE_TEST_SUITE_P(
    Depths, MaskFromColourTest,
    ::testing::Values(ColourCase{24, 0xFF0000, RGB(255, 0, 0), 0, true},
                      ColourCase{24, 0xFE0000, RGB(255, 0, 0), 0, false},
                      ColourCase{24, 0xFA0503, RGB(255, 0, 0), 8, true},
                      ColourCase{24, 0xF60000, RGB(255, 0, 0), 8, false},
                      ColourCase{16, 0x001F, 0x00F80000, 8, true}, ColourCase{16, 0x001E, 0x00F80000, 8, true},
                      ColourCase{16, 0x001D, 0x00F80000, 8, false},
                      ColourCase{32, 0x00FF0000, RGB(255, 0, 0), 0, true},
                      ColourCase{8, 249, RGB(255, 0, 0), 0, true},
                      ColourCase{8, 249, kTQPaletteIndexFlag | 249, 0, true},
                      ColourCase{8, 249, kTQPaletteIndexFlag | 249, 4, true},
                      ColourCase{24, 0x000000, kTQPaletteIndexFlag | 7, 4, false}));

// An RGB key on an 8-bit surface compares colours, so every index of that
// colour goes transparent.
TEST(MaskFromColourTest, EightBitRgbKeysCompareColoursNotIndices) {
    auto surface = MakeSurface(nullptr, 8, RECT{0, 0, 256, 1}, TQGfxSurface::kAlphaMask);
    for (LONG x = 0; x < 256; ++x) SetPixel(*surface, x, 0, uint32_t(x));
    const RGBQUAD* table = surface->GetPalette()->GetColourTable();
    const uint32_t key = TQColourOf(table[0]);
    surface->MaskFromColour(key, 0);
    for (LONG x = 0; x < 256; ++x) EXPECT_EQ(GetMask(*surface, x, 0), TQColourOf(table[x]) == key ? 0u : 255u) << x;
}

}  // namespace
}  // namespace effect_test
