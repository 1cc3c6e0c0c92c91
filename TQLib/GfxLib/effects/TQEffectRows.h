// Pixel addressing shared by the direct effect routines. Internal to the
// routine files.
#pragma once

#include <cstdint>
#include <cstring>

#include "GfxLib/effects/TQEffectParams.h"

namespace tqeffect {

inline LONG SourceX(const TQEffectParams& p, LONG x) { return p.sourceRect.left + x - p.destinationRect.left; }
inline LONG SourceY(const TQEffectParams& p, LONG y) { return p.sourceRect.top + y - p.destinationRect.top; }

inline const uint8_t* SourceAt(const TQEffectParams& p, LONG x, LONG y) {
    return p.source->PixelAddress(SourceX(p, x), SourceY(p, y));
}
inline uint8_t* TargetAt(const TQEffectParams& p, LONG x, LONG y) { return p.target->PixelAddress(x, y); }

// The bit of pixel (x, y) of a 1-bit plane, leftmost pixel in the top bit.
inline bool BitAt(const TQGfxSurfaceDib& plane, LONG x, LONG y) {
    const LONG column = x - plane.rect.left;
    return (*plane.PixelAddress(x, y) >> (7 - column % 8)) & 1;
}
inline void SetBitAt(const TQGfxSurfaceDib& plane, LONG x, LONG y) {
    const LONG column = x - plane.rect.left;
    uint8_t* byte = plane.PixelAddress(x, y);
    *byte = static_cast<uint8_t>(*byte | (0x80 >> (column % 8)));
}

// The source mask's element for destination pixel (x, y).
inline bool SourceBit(const TQEffectParams& p, LONG x, LONG y) {
    return BitAt(*p.sourceMask, SourceX(p, x), SourceY(p, y));
}
inline const uint8_t* SourceAlphaAt(const TQEffectParams& p, LONG x, LONG y) {
    return p.sourceMask->PixelAddress(SourceX(p, x), SourceY(p, y));
}

// Four alpha values as one word: 0 when all are 0, all ones when all 255.
inline uint32_t FourAlphas(const uint8_t* alpha) {
    uint32_t word;
    std::memcpy(&word, alpha, sizeof word);
    return word;
}

}  // namespace tqeffect
