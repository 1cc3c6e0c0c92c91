// Keyed blits over rows of every length up to a few words, with keyed and
// shown pixels mixed, at each depth: every shown pixel lands, every keyed
// one leaves the destination as it was, and nothing outside the rectangle
// changes.
#include <gtest/gtest.h>

#include "DDrawTestSupport.h"

namespace {

struct Depth {
    int bits;
    uint32_t key;
    uint32_t mask;
};

}  // namespace

TEST(KeyedRows, EveryLengthAndMixOfKeyedPixels) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    const Depth depths[] = {{8, 253, 0xFF}, {16, 0xF81F, 0xFFFF}, {24, 0xFF00FF, 0xFFFFFF}, {32, 0xFF00FF, 0xFFFFFF}};
    for (const Depth& depth : depths) {
        for (int width = 1; width <= 27; ++width) {
            SurfacePtr src = CreatePlain(dd.get(), width, 3, depth.bits, depth.key);
            SurfacePtr dst = CreatePlain(dd.get(), width + 2, 3, depth.bits);
            uint32_t seed = uint32_t(width * 7919 + depth.bits);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    const bool keyed = (seed >> 16) % 3 == 0;
                    WritePixel(src.get(), x, y, keyed ? depth.key : ((seed >> 8) & depth.mask) ^ 0x10);
                }
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width + 2; ++x) WritePixel(dst.get(), x, y, uint32_t(x * 3 + y + 1) & depth.mask);
            RECT area{0, 0, width, 3};
            ASSERT_EQ(dst->BltFast(1, 0, src.get(), &area, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width + 2; ++x) {
                    const uint32_t before = uint32_t(x * 3 + y + 1) & depth.mask;
                    uint32_t expected = before;
                    if (x >= 1 && x <= width) {
                        const uint32_t shown = ReadPixel(src.get(), x - 1, y);
                        if ((shown & depth.mask) != depth.key) expected = shown;
                    }
                    EXPECT_EQ(ReadPixel(dst.get(), x, y) & depth.mask, expected & depth.mask)
                        << depth.bits << " bits, width " << width << " at " << x << "," << y;
                }
        }
    }
}
