/*
 * Turns binary raster modes into ternary ones and applies a ternary operation to a row of pixels.
 * Common codes have direct loops, and the others go bit by bit through Evaluate.
 */
#include "gdi/Rop.h"

#include <algorithm>

namespace platform::gdi {
namespace {

// The general case: the sum of the minterms whose truth-table bit is set.
uint32_t Evaluate(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(rop & (1 << i))) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

}  // namespace

// Modes out of range act as R2_COPYPEN. That mode is 13, so the table is 12 (binary 1100), set
// where P is 1; this sets bits 4 to 7 of the result, 0xF0.
uint8_t Rop3OfRop2(int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
    int table = rop2 - 1;  // bit (P << 1 | D)
    uint8_t rop3 = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (table & (1 << (p << 1 | d))) rop3 |= uint8_t(1 << i);
    }
    return rop3;
}

void ApplyRop(uint8_t rop, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int count,
              uint32_t mask) {
    // Only operations that complement or set bits apply the mask here. The copies and plain XOR,
    // AND and OR rely on their inputs already lying within it.
    switch (rop) {
    case 0xCC: std::copy_n(src, count, dst); return;
    case 0xF0: std::copy_n(pat, count, dst); return;
    case 0xAA: return;
    case 0x00: std::fill_n(dst, count, 0u); return;
    case 0xFF: std::fill_n(dst, count, mask); return;
    case 0x66:
        for (int i = 0; i < count; ++i) dst[i] ^= src[i];
        return;
    case 0x88:
        for (int i = 0; i < count; ++i) dst[i] &= src[i];
        return;
    case 0xEE:
        for (int i = 0; i < count; ++i) dst[i] |= src[i];
        return;
    case 0x55:
        for (int i = 0; i < count; ++i) dst[i] = ~dst[i] & mask;
        return;
    case 0x5A:
        for (int i = 0; i < count; ++i) dst[i] ^= pat[i];
        return;
    case 0x33:
        for (int i = 0; i < count; ++i) dst[i] = ~src[i] & mask;
        return;
    default: break;
    }
    // A null row reads as zero, which does not matter when the operation ignores that operand.
    for (int i = 0; i < count; ++i)
        dst[i] = Evaluate(rop, pat ? pat[i] : 0, src ? src[i] : 0, dst[i]) & mask;
}

}  // namespace platform::gdi
