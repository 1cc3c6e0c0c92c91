/*
 * Checks which span routine ChooseMapFunction returns for a pair of blit modes and a pair of pixel
 * formats. The routines are compared by address and not run. A null result means that the
 * combination has no routine, so a caller has to test for it.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQSpanBlend.h"
#include "GfxLib/TQSpanCopy.h"
#include "GfxLib/TQSpanDither.h"
#include "GfxLib/TQSpanTable.h"

namespace {

constexpr TQSpanFormat k8{8, 0};
// The second value is the green mask. It separates 5-5-5 from 5-6-5 when both are given as 16
// bits, which matters for blending but not for a plain copy.
constexpr TQSpanFormat k555{16, 0x03E0};
constexpr TQSpanFormat k15{15, 0x03E0};
constexpr TQSpanFormat k565{16, 0x07E0};
constexpr TQSpanFormat k24{24, 0xFF00};
constexpr TQSpanFormat k32{32, 0xFF00};

struct Choice {
    const char* what;
    int sourceMode, destinationMode;
    TQSpanFormat source, destination;
    TQSpanRoutine expected;
};

TEST(SpanTable, ChoosesByBlitModesAndFormats) {
    // Source modes 0 to 3 select opaque, key, mask and alpha; destination mode 3 adds the
    // destination's own alpha.
    const Choice cases[] = {
        {"opaque 8", 0, 0, k8, k8, TQSpanCopy8},
        {"5-5-5 shares the 16-bit copy", 0, 0, k555, k555, TQSpanCopy16},
        {"key 24", 1, 0, k24, k24, TQSpanCopyKey24},
        {"key 24 on 8 dithers", 1, 0, k24, k8, TQSpanDitherKey},
        {"opaque 24 on 8 dithers", 0, 0, k24, k8, TQSpanDither},
        {"mask 32", 2, 0, k32, k32, TQSpanCopyMask32},
        {"mask 24 on 8", 2, 0, k24, k8, TQSpanDitherMask},
        {"alpha on 16 with green 0x03E0 is 15", 3, 0, k555, k555, TQSpanBlend15},
        {"alpha on 15", 3, 0, k15, k15, TQSpanBlend15},
        {"alpha on 5-6-5", 3, 0, k565, k565, TQSpanBlend16},
        {"alpha 24 on 8", 3, 0, k24, k8, TQSpanDitherBlend},
        {"alpha on alpha", 3, 3, k32, k32, TQSpanBlendBoth32},
        {"no alpha blend at 8", 3, 0, k8, k8, nullptr},
        {"no alpha on alpha at 8", 3, 3, k8, k8, nullptr},
        {"no alpha on alpha dither", 3, 3, k24, k8, nullptr},
        {"blit mode 4 has none", 4, 0, k32, k32, nullptr},
        {"unknown depth", 0, 0, TQSpanFormat{4, 0}, TQSpanFormat{4, 0}, nullptr},
    };
    for (const Choice& c : cases)
        EXPECT_EQ(ChooseMapFunction(c.sourceMode, c.destinationMode, c.source, c.destination), c.expected) << c.what;
}

}  // namespace
