// Ternary raster operations on rows of pixel values. A ROP3 code's index
// byte is the truth table over (pattern, source, destination) bits, bit
// (P << 2 | S << 1 | D); binary ROP2 modes are ROP3s that ignore the source.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

namespace platform::gdi {

constexpr uint8_t RopIndex(DWORD rop) { return uint8_t(rop >> 16); }
constexpr bool RopUsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
constexpr bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }
constexpr bool RopUsesDestination(uint8_t rop) { return ((rop >> 1) ^ rop) & 0x55; }

// The ROP3 that applies the binary mode `rop2` (R2_BLACK ... R2_WHITE) with
// the pen or brush as the pattern.
uint8_t Rop3OfRop2(int rop2);

// dst[i] = rop(pat[i], src[i], dst[i]) & valueMask. `src` or `pat` may be
// null when the operation does not use them.
void ApplyRop(uint8_t rop, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int count,
              uint32_t valueMask);

}  // namespace platform::gdi
