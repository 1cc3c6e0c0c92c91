/*
 * Checks a surface's mask: ClearMask writes a value over a rectangle of it, and FillWhereMask
 * paints the surface pixels whose mask bit has a given value. The tests compare raw bytes and
 * expect the mask's lock count to be back at 0. One-bit masks hold the leftmost pixel in the
 * highest bit, and rectangles are given in the surface's extent coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TreeDoubles.h"

namespace {

using tree_test::DibMask;
using tree_test::DibSurface;

std::vector<uint8_t> Bytes(const uint8_t* row, size_t count) { return std::vector<uint8_t>(row, row + count); }

class MaskedSurface : public testing::Test {
protected:
    DibMask* Make(int32_t blitMode, int32_t maskDepth, const RECT& extent = RECT{0, 0, 20, 2}) {
        surface.SetBlitMode(blitMode);
        // EXPECT_TRUE is needed here: a fatal ASSERT_ macro returns without a value, which does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(surface.Initialise(extent));
        return surface.AddMask(maskDepth);
    }
    DibSurface surface{nullptr};
};

TEST_F(MaskedSurface, ClearMaskSetsAndClearsRunsOfBits) {
    DibMask* mask = Make(TQGfxSurface::kBitMask, 1);
    surface.ClearMask(RECT{3, 0, 19, 1}, 1);
    // Pixels 3 to 18 are set: the last five bits of byte 0, all of byte 1, and the first three of
    // byte 2.
    EXPECT_EQ(Bytes(mask->Row(0), 3), (std::vector<uint8_t>{0x1F, 0xFF, 0xE0}));
    EXPECT_EQ(Bytes(mask->Row(1), 3), (std::vector<uint8_t>{0x00, 0x00, 0x00}));
    surface.ClearMask(RECT{4, 0, 13, 1}, 0);
    // Clearing pixels 4 to 12 takes the low four bits from 0x1F and the high five from 0xFF.
    EXPECT_EQ(Bytes(mask->Row(0), 3), (std::vector<uint8_t>{0x10, 0x07, 0xE0}));
    EXPECT_EQ(mask->lockCount, 0);
}

TEST_F(MaskedSurface, ClearMaskKeepsToTheExtent) {
    DibMask* mask = Make(TQGfxSurface::kBitMask, 1, RECT{10, 10, 30, 12});
    // Cut to the extent this is (10, 11, 30, 12). Less the origin (10, 10), that is mask row 1
    // from pixel 0 to 19: two full bytes and four bits.
    surface.ClearMask(RECT{0, 11, 100, 50}, 1);
    EXPECT_EQ(Bytes(mask->Row(0), 3), (std::vector<uint8_t>{0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(mask->Row(1), 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xF0}));
}

TEST_F(MaskedSurface, ClearMaskWritesTheValueIntoAnAlphaPlane) {
    DibMask* mask = Make(TQGfxSurface::kAlphaMask, 8, RECT{0, 0, 4, 2});
    surface.ClearMask(RECT{1, 1, 3, 2}, 0x80);
    EXPECT_EQ(Bytes(mask->Row(0), 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(mask->Row(1), 4), (std::vector<uint8_t>{0, 0x80, 0x80, 0}));
}

TEST_F(MaskedSurface, ClearMaskIsOnlyForMaskModes) {
    DibMask* mask = Make(TQGfxSurface::kColourKey, 8, RECT{0, 0, 4, 1});
    // The blit mode decides, not the presence of a mask: in colour key mode the added mask is not
    // even locked.
    surface.ClearMask(RECT{0, 0, 4, 1}, 0xFF);
    EXPECT_EQ(Bytes(mask->Row(0), 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(mask->lockCount, 0);
}

struct FillCase {
    const char* name;
    int32_t depth;
    int maskValue;
    std::vector<uint8_t> row;
};

class FillWhereMask : public testing::TestWithParam<FillCase> {};

// Four pixels whose mask bits read 1, 0, 1, 0; the colour is (F8, 80, 08).
TEST_P(FillWhereMask, PaintsThePixelsWhoseMaskBitMatches) {
    const FillCase& c = GetParam();
    DibSurface surface(nullptr, c.depth);
    surface.SetBlitMode(TQGfxSurface::kBitMask);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 4, 1}));
    DibMask* mask = surface.AddMask(1);
    mask->Row(0)[0] = 0xA0;
    surface.FillWhereMask(RGB(0xF8, 0x80, 0x08), c.maskValue);
    EXPECT_EQ(Bytes(surface.Bits(), c.row.size()), c.row);
    EXPECT_EQ(surface.locksGivenBack, 1);
    EXPECT_EQ(mask->lockCount, 0);
}

// At 4 and 8 bits the colour's low bits serve as the index, 0x8 and 0xF8. At 16 bits the channels
// shrink to 31, 16 and 1, giving 31 << 10 | 16 << 5 | 1 = 0x7E01, stored low byte first.
INSTANTIATE_TEST_SUITE_P(
    Depths, FillWhereMask,
    testing::Values(FillCase{"fourBitNibbles", 4, 0, {0x08, 0x08}},
                    FillCase{"fourBitHighNibbles", 4, 1, {0x80, 0x80}},
                    FillCase{"eightBit", 8, 0, {0, 0xF8, 0, 0xF8}},
                    FillCase{"sixteenBitAsFiveFiveFive", 16, 0, {0, 0, 0x01, 0x7E, 0, 0, 0x01, 0x7E}},
                    FillCase{"twentyFourBlueGreenRed", 24, 1,
                             {0x08, 0x80, 0xF8, 0, 0, 0, 0x08, 0x80, 0xF8, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TQGfxSurfaceFill, NothingWithoutAMask) {
    DibSurface surface(nullptr, 8);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 4, 1}));
    surface.FillWhereMask(0xFF, 0);
    EXPECT_EQ(Bytes(surface.Bits(), 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
