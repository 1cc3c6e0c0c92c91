// EMF coordinates at the ends of 32 bits: the frame's extent, a blit's
// source rows and a mapped brush origin are worked out without
// overflowing, and the picture is drawn as its numbers say.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;

namespace {

constexpr uint32_t kRed = 0xFF0000;  // as 0xRRGGBB pixels
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr COLORREF kRedColour = RGB(255, 0, 0);

int64_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<uint32_t> Play(const std::vector<BYTE>& bytes, int size) {
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    EXPECT_NE(emf, nullptr);
    DibTarget target(size, size);
    const RECT rect{0, 0, size, size};
    EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
    DeleteEnhMetaFile(emf);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels.push_back(target.Pixel(x, y));
    return pixels;
}

// The frame from -2^31 to 2^31 - 1 (0.01 mm, at 1 pixel a millimetre) onto
// 40 pixels: reference pixel 0 lands in the middle, and a square of 2 x 10^7
// pixels about it covers 2 x 10^7 / (2^32 / 100) x 40, some 18.6 pixels
// (from 10.7 to 29.3; with a null pen the fill stops a pixel short).
TEST(EmfCoordinateLimits, AFrameSpanningAll32BitsMapsByItsTrueExtent) {
    const std::vector<BYTE> bytes = EmfBuilder({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX})
                                        .Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kRedColour, 0})
                                        .Record(EMR_SELECTOBJECT, {1})
                                        .Record(EMR_CREATEPEN, {2, PS_NULL, 0, 0, 0})
                                        .Record(EMR_SELECTOBJECT, {2})
                                        .Record(EMR_RECTANGLE, {-10000000, -10000000, 10000000, 10000000})
                                        .Bytes();
    const std::vector<uint32_t> pixels = Play(bytes, 40);
    auto at = [&](int x, int y) { return pixels[size_t(y * 40 + x)]; };
    for (int p : {12, 20, 27}) EXPECT_EQ(at(p, p), kRed) << p;
    for (int p : {8, 31}) EXPECT_EQ(at(p, p), kWhite) << p;
}

// EMR_BITBLT of a 2 x 2 bottom-up black DIB from source row -2^31: the rows
// are outside the bitmap, so nothing is drawn.
TEST(EmfCoordinateLimits, BlitSourceRowsAtTheLimitDrawNothing) {
    for (int64_t ySrc : {int64_t(0), int64_t(INT_MIN), int64_t(INT_MAX)}) {
        std::vector<int64_t> blt{0, 0, 9, 9, 2, 2, 4, 4, SRCCOPY, 0, ySrc};
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) blt.push_back(Bits(f));
        // Background colour, usage, bitmap at 100 (40 bytes), bits at 140 (16).
        blt.insert(blt.end(), {0, DIB_RGB_COLORS, 100, 40, 140, 16});
        blt.insert(blt.end(), {40, 2, 2, 1 | (32 << 16), BI_RGB, 16, 0, 0, 0, 0});
        blt.insert(blt.end(), {0, 0, 0, 0});
        const std::vector<BYTE> bytes = EmfBuilder({0, 0, 9, 9}, {0, 0, 1000, 1000}).Record(EMR_BITBLT, blt).Bytes();
        const std::vector<uint32_t> pixels = Play(bytes, 10);
        const uint32_t expected = ySrc == 0 ? kBlack : kWhite;
        EXPECT_EQ(pixels[size_t(3 * 10 + 3)], expected) << ySrc;
        EXPECT_EQ(pixels[size_t(0)], kWhite) << ySrc;
    }
}

// A brush origin at 2^31 - 1 through a frame that magnifies 4000 times lies
// far beyond any int; it is pinned, and the hatched fill after it (of a
// square that a world scale of 1/1000 brings onto the frame) draws.
TEST(EmfCoordinateLimits, ABrushOriginMappedPastAnyIntStillLetsTheBrushFill) {
    const std::vector<BYTE> bytes = EmfBuilder({0, 0, 0, 0}, {0, 0, 1, 1})
                                        .Record(EMR_SETBRUSHORGEX, {INT_MAX, INT_MAX})
                                        .Record(EMR_SETWORLDTRANSFORM, {Bits(0.001f), 0, 0, Bits(0.001f), 0, 0})
                                        .Record(EMR_CREATEBRUSHINDIRECT, {1, BS_HATCHED, 0, HS_CROSS})
                                        .Record(EMR_SELECTOBJECT, {1})
                                        .Record(EMR_CREATEPEN, {2, PS_NULL, 0, 0, 0})
                                        .Record(EMR_SELECTOBJECT, {2})
                                        .Record(EMR_RECTANGLE, {0, 0, 10, 10})
                                        .Bytes();
    const std::vector<uint32_t> pixels = Play(bytes, 40);
    size_t black = 0;
    for (uint32_t p : pixels) black += p == kBlack;
    EXPECT_GT(black, 40u) << "hatch lines";
    EXPECT_LT(black, pixels.size() / 2) << "between them the background";
}

}  // namespace
