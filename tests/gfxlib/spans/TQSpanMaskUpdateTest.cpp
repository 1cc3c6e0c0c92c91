#include <gtest/gtest.h>

#include "GfxLib/TQSpanMaskUpdate.h"
#include "SpanTestSupport.h"

namespace {

// Ten pixels starting at bit 2 of the first destination mask byte: they
// cover bits 2..0 of byte 0, all of byte 1... up to bit 1 of byte 1.
TQSpanContext TenPixelsFromBit2(const uint8_t* sourceMask, uint8_t* destinationMask) {
    TQSpanContext c;
    c.sourceMask = sourceMask;
    c.destinationMask = destinationMask;
    c.maskBit = 2;
    c.x1 = 9;
    c.u = 0x8000;
    c.du = 0x10000;
    return c;
}

TEST(SpanMaskUpdate, OneBitFromOneBitSetsOnlyAndCrossesBytes) {
    const uint8_t source[] = {0b10010000, 0b01000000};  // pixels 0, 3, 9
    uint8_t destination[] = {0b01000000, 0b00000000, 0xAA};
    TQSpanMask1From1(TenPixelsFromBit2(source, destination));
    // Pixel 0 -> byte 0 bit 2, pixel 3 -> byte 1 bit 7, pixel 9 -> byte 1 bit 1.
    EXPECT_EQ(destination[0], 0b01000100);
    EXPECT_EQ(destination[1], 0b10000010);
    EXPECT_EQ(destination[2], 0xAA);
}

TEST(SpanMaskUpdate, OneBitFromAlphaSetsWhereAlphaIsNotZero) {
    const uint8_t alpha[] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 255};
    uint8_t destination[] = {0, 0, 0};
    TQSpanMask1FromAlpha(TenPixelsFromBit2(alpha, destination));
    EXPECT_EQ(destination[0], 0b00000010);
    EXPECT_EQ(destination[1], 0b00000010);
}

TEST(SpanMaskUpdate, OneBitMaskLeftOfTheClipIsLeftAlone) {
    const uint8_t source[] = {0xFF, 0xFF};
    uint8_t destination[] = {0, 0, 0};
    TQSpanContext c = TenPixelsFromBit2(source, destination);
    c.clipLeft = 4;  // pixels 4..9: byte 1 bits 6..1
    TQSpanMask1From1(c);
    EXPECT_EQ(destination[0], 0);
    EXPECT_EQ(destination[1], 0b01111110);
}

TEST(SpanMaskUpdate, AlphaFromOneBitWritesValueOrZero) {
    const uint8_t source[] = {0b10100000};
    std::vector<uint8_t> destination{7, 7, 7, 7};
    TQSpanContext c;
    c.sourceMask = source;
    c.destinationMask = destination.data();
    c.x1 = 2;
    c.u = 0x8000;
    c.du = 0x10000;
    c.value = 0x1FF;  // the low byte is written
    TQSpanAlphaFromMask1(c);
    EXPECT_EQ(destination, (std::vector<uint8_t>{255, 0, 255, 7}));
}

}  // namespace
