/*
 * Draws three-byte blue, green, red source pixels onto an 8-bit palettised target, carrying part
 * of each pixel's colour error to its right-hand neighbour. The four entry points differ only in
 * the coverage function they give DitherRows, which decides per pixel whether to keep the target,
 * write the dithered index or blend it in.
 */
#include "GfxLib/effects/TQEffectDither.h"

#include <algorithm>

#include "GfxLib/TQColour.h"
#include "GfxLib/effects/TQEffectRows.h"

using namespace tqeffect;

namespace {

struct DitherError {
    int blue = 0;
    int green = 0;
    int red = 0;
};

uint8_t DitherPixel(DitherError& e, const uint8_t* bgr, const TQPaletteBlock& block) {
    // On entry e holds the error carried over; from here until the index is chosen it holds the
    // colour wanted, clamped so that it stays a valid byte.
    e.blue = std::clamp(e.blue + bgr[0], 0, 255);
    e.green = std::clamp(e.green + bgr[1], 0, 255);
    e.red = std::clamp(e.red + bgr[2], 0, 255);
    const uint8_t index = block.inverseMap[TQ15BitCode(uint32_t(e.red), uint32_t(e.green), uint32_t(e.blue))];
    const RGBQUAD& entry = block.colourTable[index];
    // Half of the miss is passed on: wanting 100 and getting 90 adds 5 to the next pixel's blue.
    e.blue = (e.blue - entry.rgbBlue) / 2;
    e.green = (e.green - entry.rgbGreen) / 2;
    e.red = (e.red - entry.rgbRed) / 2;
    return index;
}

uint8_t BlendIndices(const TQPaletteBlock& block, uint8_t target, uint8_t source, uint32_t a) {
    const uint32_t t = block.fifteenBitColours[target];
    const uint32_t u = block.fifteenBitColours[source];
    uint32_t code = 0;
    for (uint32_t m : {0x001Fu, 0x03E0u, 0x7C00u}) code |= (((t & m) * (255 - a) + (u & m) * a) >> 8) & m;
    return block.inverseMap[code];
}

// coverage(x, y) gives 0 (keep the target, restart the error), 255 (write
// the dithered index) or an alpha to blend by.
template <class Coverage>
void DitherRows(const TQEffectParams& p, Coverage coverage) {
    const TQPaletteBlock& block = p.palette;
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y) {
        DitherError error;
        // Starts at the rectangle's left edge, not the clip's, so that the error arriving at the
        // first visible pixel, and with it the pattern, does not depend on the clip.
        for (LONG x = p.destinationRect.left; x < p.clip.right; ++x) {
            const uint32_t a = coverage(x, y);
            if (a == 0) {
                error = DitherError{};
                continue;
            }
            const uint8_t index = DitherPixel(error, SourceAt(p, x, y), block);
            // Tested only after DitherPixel has updated the error.
            if (x < p.clip.left) continue;
            uint8_t* target = TargetAt(p, x, y);
            *target = a == 255 ? index : BlendIndices(block, *target, index, a);
        }
    }
}

bool IsKey(const uint8_t* bgr, uint32_t key) {
    // Blue is the low byte: bytes 0x10, 0x20, 0x30 compare as 0x302010.
    return (bgr[0] | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16) == key;
}

}  // namespace

void TQEffectDither(const TQEffectParams& p) {
    DitherRows(p, [](LONG, LONG) { return 255u; });
}

void TQEffectDitherKey(const TQEffectParams& p) {
    DitherRows(p, [&](LONG x, LONG y) { return IsKey(SourceAt(p, x, y), p.palette.colourKey) ? 0u : 255u; });
}

void TQEffectDitherMask(const TQEffectParams& p) {
    DitherRows(p, [&](LONG x, LONG y) { return SourceBit(p, x, y) ? 255u : 0u; });
}

void TQEffectDitherBlend(const TQEffectParams& p) {
    DitherRows(p, [&](LONG x, LONG y) { return uint32_t{*SourceAlphaAt(p, x, y)}; });
}
