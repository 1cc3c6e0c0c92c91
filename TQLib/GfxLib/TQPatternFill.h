// The pattern fills of the background layer: gradients, a pyramid, a
// radial gradient, sine-wave swirls and rings, and a solid colour, painted
// straight into a locked surface's pixels at 8, 15, 16, 24 or 32 bits.
//
// The colour list is first spread over a ramp of 1000 entries. A fill
// position is fixed point with 8 fraction bits, from 0 to 999 x 256; the
// ramp entry used is position >> 8.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TQPalette;
struct TQGfxSurfaceDib;

// The type numbers stored in documents.
enum TQFillType : int {
    kTQFillVertical = 0,
    kTQFillHorizontal = 1,
    kTQFillDiagonalDown = 2,  // top-left to bottom-right
    kTQFillDiagonalUp = 3,    // top-right to bottom-left
    kTQFillPyramid = 4,
    kTQFillRadial = 5,
    kTQFillSwirl = 6,
    kTQFillSwirlRoot = 7,
    kTQFillSwirlInverse = 8,    // rows reversed
    kTQFillThreeArms = 9,       // rows reversed
    kTQFillThreeArmsRoot = 10,  // rows reversed
    kTQFillThreeArmsInverse = 11,
    kTQFillRings = 12,
    kTQFillRingsNarrowing = 13,
    kTQFillSolid = 14,
};

constexpr int kTQPatternRampSize = 1000;
constexpr int32_t kTQPatternLastPosition = (kTQPatternRampSize - 1) << 8;  // 255744

// Blue, green, red and a fourth byte that only 32-bit fills copy (always 0).
struct TQPatternRampEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t extra;
};

// Spreads the colours over the ramp, each pair of neighbours blended along
// an equal share of it, with both ends of every share exact. One colour
// fills the whole ramp; false, and nothing written, without colours.
bool TQBuildPatternRamp(const COLORREF* colours, int count, TQPatternRampEntry* ramp);

// Paints `rectangle` (surface coordinates, within the locked area) with the
// pattern of `fillType`, limited to `clip` when given. `palette` is needed
// for 8-bit pixels, whose colours diffuse their error through it. Type
// numbers outside 0..14, an empty area or a depth other than 8, 15, 16,
// 24 and 32 leave the pixels alone.
void FillPattern(TQGfxSurfaceDib* lock, const RECT* rectangle, int fillType, const COLORREF* colours, int colourCount,
                 TQPalette* palette, const RECT* clip);
