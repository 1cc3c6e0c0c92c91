/*
 * Checks the alpha blending span routines at four pixel layouts against the arithmetic they have
 * to reproduce. RunBlend turns plain pixel lists into one-row spans, runs a routine and hands back
 * the blended row, so a test states just its inputs and the fields it expects. The blend routines
 * read one alpha byte per source pixel; the both routines also read and update an alpha byte per
 * destination pixel. The last test builds its own span because it needs a clip.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQSpanBlend.h"
#include "SpanTestSupport.h"

namespace {

struct BlendFormat {
    const char* name;
    int bytes;
    TQSpanRoutine blend, both;
    uint32_t white;  // every colour field at its maximum
    // Lowest field first: in 5-6-5, field 1 starts at bit 5 and is 6 bits wide.
    int fieldShifts[3];
    int fieldBits[3];
};

const BlendFormat kFormats[] = {
    {"5-5-5", 2, TQSpanBlend15, TQSpanBlendBoth15, 0x7FFF, {0, 5, 10}, {5, 5, 5}},
    {"5-6-5", 2, TQSpanBlend16, TQSpanBlendBoth16, 0xFFFF, {0, 5, 11}, {5, 6, 5}},
    {"24", 3, TQSpanBlend24, TQSpanBlendBoth24, 0xFFFFFF, {0, 8, 16}, {8, 8, 8}},
    {"32", 4, TQSpanBlend32, TQSpanBlendBoth32, 0xFFFFFF, {0, 8, 16}, {8, 8, 8}},
};

// Shifts the field down and masks it to its width: field 1 of 0xFFFF in 5-6-5 is (0xFFFF >> 5) &
// 63 = 63.
uint32_t Field(const BlendFormat& f, uint32_t pixel, int i) { return (pixel >> f.fieldShifts[i]) & ((1u << f.fieldBits[i]) - 1); }

// Source pixels over destination pixels with one alpha byte per pixel.
PixelRow RunBlend(const BlendFormat& f, TQSpanRoutine routine, std::vector<uint32_t> source, std::vector<uint32_t> destination,
                  std::vector<uint8_t> alpha, std::vector<uint8_t>* destinationAlpha = nullptr) {
    PixelRow s(f.bytes, source), d(f.bytes, destination);
    TQSpanContext c = SpanOver(s, d);
    c.sourceMask = alpha.data();
    // The routine writes new alphas through this pointer into the caller's vector, which needs one
    // byte per destination pixel.
    if (destinationAlpha) c.destinationMask = destinationAlpha->data();
    routine(c);
    return d;
}

TEST(SpanBlend, HalfWhiteOverBlackAndTheTwoEnds) {
    for (const BlendFormat& f : kFormats) {
        const uint32_t grey = 0x123456 & f.white;
        PixelRow d = RunBlend(f, f.blend, {f.white, f.white, f.white}, {0, grey, grey}, {128, 0, 255});
        for (int i = 0; i < 3; ++i) {
            const uint32_t max = (1u << f.fieldBits[i]) - 1;
            EXPECT_EQ(Field(f, d.At(0), i), (max * 128) >> 8) << f.name;  // 127 for a byte
        }
        EXPECT_EQ(d.At(1), grey) << f.name << ": alpha 0 keeps the destination";
        // Full alpha has to be a case of its own: weights of 255 and 1 would turn the low byte of
        // 24-bit white into (255 * 255 + 86) >> 8 = 254.
        EXPECT_EQ(d.At(2), f.white) << f.name << ": alpha 255 copies";
    }
}

TEST(SpanBlend, EachFieldWeighsSourceByAlphaAndDestinationBy256MinusAlpha) {
    for (const BlendFormat& f : kFormats) {
        const uint32_t s = 0xA5C3E1 & f.white, d = 0x1B2D3F & f.white;
        const uint32_t a = 77;
        const uint32_t out = RunBlend(f, f.blend, {s}, {d}, {static_cast<uint8_t>(a)}).At(0);
        // In the lowest field at 24 bits this is (225 * 77 + 63 * 179) >> 8 = 111.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Field(f, out, i), (Field(f, s, i) * a + Field(f, d, i) * (256 - a)) >> 8) << f.name << " field " << i;
    }
}

TEST(SpanBlend, ThirtyTwoBitBlendLeavesTheFourthByteZero) {
    const uint32_t out = RunBlend(kFormats[3], TQSpanBlend32, {0xFF808080}, {0xFF000000}, {100}).At(0);
    EXPECT_EQ(out >> 24, 0u);
}

TEST(SpanBlendBoth, ByBothAlphas) {
    struct Case {
        uint8_t a, t;
        bool copies;
        uint8_t tAfter;
    };
    // In the last case the uncovered parts of the two alphas, 155 and 55, multiply to 33 after the
    // shift, which leaves 222.
    const Case cases[] = {
        {0, 90, false, 90},    // nothing changes
        {100, 0, true, 100},   // empty destination: copy, t = a
        {255, 90, true, 255},  // opaque source: copy, t = a
        {100, 200, false, 255 - ((155 * 55) >> 8)},
    };
    for (const BlendFormat& f : kFormats) {
        for (const Case& k : cases) {
            const uint32_t s = 0xC8C8C8 & f.white, d = 0x323232 & f.white;
            std::vector<uint8_t> t{k.t};
            const uint32_t out = RunBlend(f, f.both, {s}, {d}, {k.a}, &t).At(0);
            EXPECT_EQ(t[0], k.tAfter) << f.name << " a=" << int(k.a) << " t=" << int(k.t);
            if (k.copies) {
                EXPECT_EQ(out, s) << f.name;
            } else if (k.a == 0) {
                EXPECT_EQ(out, d) << f.name;
            } else {
                // The weights add up to 255 here, not 256 as in the plain blend: at 24 bits (200 *
                // 85 + 50 * 170) >> 8 = 99.
                const uint32_t w = k.a * 256u / (k.a + k.t);  // 85
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(Field(f, out, i), (Field(f, s, i) * w + Field(f, d, i) * (255 - w)) >> 8) << f.name;
            }
        }
    }
}

TEST(SpanBlendBoth, DestinationAlphaFollowsThePixel) {
    const BlendFormat& f = kFormats[2];
    std::vector<uint8_t> t{0, 0, 0};
    PixelRow s(3, {1, 2, 3}), d(3, 3, 0);
    std::vector<uint8_t> alpha{10, 20, 30};
    TQSpanContext c = SpanOver(s, d);
    c.sourceMask = alpha.data();
    c.destinationMask = t.data();
    // Pixel 0 is clipped, so its alpha stays 0 along with its colour. The other two meet an empty
    // destination and store their own alphas, 20 and 30.
    c.clipLeft = 1;
    f.both(c);
    EXPECT_EQ(t, (std::vector<uint8_t>{0, 20, 30}));
    EXPECT_EQ(d.All(), (std::vector<uint32_t>{0, 2, 3}));
}

}  // namespace
