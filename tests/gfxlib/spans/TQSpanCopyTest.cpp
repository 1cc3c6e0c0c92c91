/*
 * Runs the opaque, colour-key and bit-mask copy routines at one to four bytes per pixel and
 * compares whole destination rows. The tests share one table of routines by depth and take their
 * pixels from a generator whose values differ from each other and from zero, so a misplaced,
 * repeated or missing pixel shows up in the comparison. SpanOver supplies a span of one texel per
 * pixel, and a test then changes just the fields it is about, such as the step, the clip or the
 * mask.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQSpanCopy.h"
#include "SpanTestSupport.h"

namespace {

struct Routines {
    int bytes;
    TQSpanRoutine copy, key, mask;
};
// Ordered by bytes per pixel, because the key test looks up its routines at index bytes - 1.
const Routines kByDepth[] = {
    {1, TQSpanCopy8, TQSpanCopyKey8, TQSpanCopyMask8},
    {2, TQSpanCopy16, TQSpanCopyKey16, TQSpanCopyMask16},
    {3, TQSpanCopy24, TQSpanCopyKey24, TQSpanCopyMask24},
    {4, TQSpanCopy32, TQSpanCopyKey32, TQSpanCopyMask32},
};

// The low byte is 0xC4 for pixel 0 and rises by 4, so 13 pixels stay distinct and nonzero even at
// 8 bits.
uint32_t Distinct(int i, int bytes) {
    const uint32_t v = 0x01020304u * static_cast<uint32_t>(i + 1) + 0x00A0B0C0u;
    // Four bytes skip the mask, since shifting a 32-bit 1 by 32 is undefined.
    return bytes == 4 ? v : v & ((1u << (8 * bytes)) - 1);
}

std::vector<uint32_t> DistinctPixels(int count, int bytes) {
    std::vector<uint32_t> v;
    for (int i = 0; i < count; ++i) v.push_back(Distinct(i, bytes));
    return v;
}

TEST(SpanCopy, CopiesEveryPixelOfTheSpanAtEachDepth) {
    for (const Routines& r : kByDepth) {
        // 13 pixels from an odd address: the 24-bit copy's single, four-at-a-
        // time and tail paths all run.
        PixelRow source(r.bytes, DistinctPixels(13, r.bytes));
        std::vector<uint8_t> buffer(1 + 13 * r.bytes + 4, 0xEE);
        // The source is passed as the destination just to fill in the span; the pointer is moved
        // to the buffer before the routine runs.
        TQSpanContext c = SpanOver(source, source);
        c.destination = buffer.data() + 1;
        c.x1 = 12;
        r.copy(c);
        PixelRow written(r.bytes, 13, 0);
        std::copy(buffer.begin() + 1, buffer.begin() + 1 + 13 * r.bytes, written.data.begin());
        EXPECT_EQ(written.All(), source.All()) << r.bytes;
        // The 0xEE bytes on both sides of the 13 pixels reveal a write outside the span.
        EXPECT_EQ(buffer.front(), 0xEE) << r.bytes;
        EXPECT_EQ(buffer[1 + 13 * r.bytes], 0xEE) << r.bytes;
    }
}

TEST(SpanCopy, SteppingInFixedPointPicksColumnAndRow) {
    for (const Routines& r : kByDepth) {
        PixelRow source(r.bytes, DistinctPixels(8, r.bytes));  // two rows of four
        PixelRow destination(r.bytes, 4, 0);
        TQSpanContext c = SpanOver(source, destination);
        // SpanOver treats the whole buffer as one row; a pitch of four pixels makes row 1 start at
        // pixel 4.
        c.sourcePitch = 4 * r.bytes;
        // Positions have 16 fraction bits, so u runs 0, 0x8000, 0x10000, 0x18000. Starting at
        // 0x8000 would pick columns 0, 1, 1, 2 instead.
        c.u = 0;        // no half-texel start: columns 0, 0, 1, 1
        c.du = 0x8000;  // half a texel per pixel
        c.v = 0x18000;  // row 1
        r.copy(c);
        EXPECT_EQ(destination.All(), (std::vector<uint32_t>{source.At(4), source.At(4), source.At(5), source.At(5)}));
    }
}

TEST(SpanCopy, NothingLeftOfTheClipIsWrittenAndTexelsStayInPlace) {
    for (const Routines& r : kByDepth) {
        PixelRow source(r.bytes, DistinctPixels(6, r.bytes));
        PixelRow destination(r.bytes, 6, 0);
        TQSpanContext c = SpanOver(source, destination);
        // Skipping two pixels must also advance u by two texels, or texel 0 would land at x = 2.
        c.clipLeft = 2;
        r.copy(c);
        EXPECT_EQ(destination.All(), (std::vector<uint32_t>{0, 0, source.At(2), source.At(3), source.At(4), source.At(5)}));
    }
}

struct KeyCase {
    const char* what;
    int bytes;
    uint32_t key;
    uint32_t pixel;
    bool skipped;
};

TEST(SpanCopyKey, ComparesTheBitsEachDepthHolds) {
    const KeyCase cases[] = {
        {"8-bit takes the key's low byte", 1, 0x01000005, 0x05, true},
        {"8-bit other index", 1, 0x01000005, 0x06, false},
        {"16-bit low 16 bits", 2, 0xABCDF81F, 0xF81F, true},
        {"16-bit other value", 2, 0xABCDF81F, 0xF81E, false},
        {"24-bit three bytes", 3, 0x00FF00FF, 0xFF00FF, true},
        {"24-bit a different byte", 3, 0x00FF00FF, 0xFE00FF, false},
        {"24-bit whole key", 3, 0x01FF00FF, 0xFF00FF, false},
        {"32-bit ignores the fourth byte", 4, 0x00FF00FF, 0xAAFF00FF, true},
        {"32-bit of the key too", 4, 0x77FF00FF, 0x00FF00FF, true},
        {"32-bit different colour", 4, 0x00FF00FF, 0x00FF01FF, false},
    };
    for (const KeyCase& k : cases) {
        const Routines& r = kByDepth[k.bytes - 1];
        // Cuts the neighbour pixel to the depth, 0x56 at one byte. For four bytes 0u - 1 wraps to
        // all ones, which avoids a shift by 32.
        const uint32_t other = 0x00123456 & ((k.bytes == 4 ? 0u : 1u << (8 * k.bytes)) - 1);
        PixelRow source(k.bytes, {other, k.pixel, other});
        PixelRow destination(k.bytes, 3, 0x42);
        TQPaletteBlock block;
        block.colourKey = k.key;
        // The key reaches the routine through the block's address in the span value, so the block
        // has to outlive the call.
        r.key(SpanOver(source, destination, TQSpanValue(&block)));
        EXPECT_EQ(destination.At(0), other) << k.what;
        // A skipped pixel keeps the fill of 0x42. The neighbours on both sides must be copied
        // either way, so a match cannot end the span.
        EXPECT_EQ(destination.At(1), k.skipped ? 0x42u : k.pixel) << k.what;
        EXPECT_EQ(destination.At(2), other) << k.what;
    }
}

TEST(SpanCopyMask, CopiesWhereTheMaskBitIsSetMostSignificantFirst) {
    for (const Routines& r : kByDepth) {
        PixelRow source(r.bytes, DistinctPixels(10, r.bytes));
        PixelRow destination(r.bytes, 10, 0);
        // Ten pixels need a second mask byte, where pixel 9 is bit 6.
        const uint8_t mask[] = {0b10110000, 0b01000000};  // pixels 0, 2, 3 and 9
        TQSpanContext c = SpanOver(source, destination);
        c.sourceMask = mask;
        r.mask(c);
        for (int i = 0; i < 10; ++i) {
            const bool shown = i == 0 || i == 2 || i == 3 || i == 9;
            EXPECT_EQ(destination.At(i), shown ? source.At(i) : 0u) << r.bytes << " pixel " << i;
        }
    }
}

}  // namespace
