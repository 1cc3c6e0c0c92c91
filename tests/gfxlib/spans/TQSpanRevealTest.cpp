/*
 * Checks that the reveal routines put back saved background pixels wherever the source pixel is
 * not the key, with hidden and destination pixels matched by shared x and y coordinates.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQSpanReveal.h"
#include "SpanTestSupport.h"

namespace {

struct RevealCase {
    int bytes;
    TQSpanRoutine routine;
    uint32_t key;
    uint32_t keyPixel;    // a source pixel that counts as the key
    uint32_t otherPixel;  // one that does not
};

TEST(SpanReveal, CopiesTheHiddenPixelWhereTheSourceIsNotTheKey) {
    const RevealCase cases[] = {
        {1, TQSpanReveal8, 0xFD, 0xFD, 0xFC},
        {2, TQSpanReveal16, 0xF81F, 0xF81F, 0xF81E},
        {3, TQSpanReveal24, 0xFF00FF, 0xFF00FF, 0xFF00FE},
        {4, TQSpanReveal32, 0x00FF00FF, 0x12FF00FF, 0x00FF00FE},
    };
    for (const RevealCase& k : cases) {
        PixelRow source(k.bytes, {k.otherPixel, k.keyPixel, k.otherPixel});
        PixelRow background(k.bytes, 4, 0x11);
        // Hidden pixels of row y = 5, columns 10..13.
        PixelRow hidden(k.bytes, {0x21, 0x22, 0x23, 0x24});
        TQRevealBlock block{hidden.data.data(), static_cast<int32_t>(hidden.data.size()), 10, 5, k.key};
        TQSpanContext c = SpanOver(source, background, TQSpanValue(&block));
        // The destination pointer belongs to x0, not to x = 0, so background pixel 0 lies outside
        // the span and must keep 0x11.
        c.destination = background.Pixel(1);  // x0 = 11 in the shared coordinates
        c.y = 5;
        c.x0 = 11;
        c.x1 = 13;
        c.clipLeft = 11;
        k.routine(c);
        // Column 11 takes hidden pixel 11 - 10 = 1, column 12 is the key and stays, and column 13
        // takes hidden pixel 3.
        EXPECT_EQ(background.All(), (std::vector<uint32_t>{0x11, 0x22, 0x11, 0x24})) << k.bytes;
    }
}

}  // namespace
