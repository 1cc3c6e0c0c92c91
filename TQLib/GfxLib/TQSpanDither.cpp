/*
 * Reduces 24-bit source pixels to palette indices along a row piece. DitherSpan asks the coverage
 * function about each texel, lets DitherPixel choose an index and update the error, and passes
 * partial coverage to BlendIndices. The entry points differ only in their coverage function. The
 * context's value must point at a TQPaletteBlock with its tables set, including fifteenBitColours
 * for blending.
 */
#include "TQSpanDither.h"

#include <algorithm>

#include "TQColour.h"
#include "TQSpanPixels.h"

using namespace tqspan;

namespace {

struct DitherError {
    int blue = 0;
    int green = 0;
    int red = 0;
};

uint8_t DitherPixel(DitherError& e, uint32_t pixel, const TQPaletteBlock& block) {
    // Clamping keeps the sum a valid channel value for the 15-bit lookup and limits the error that
    // can build up.
    e.blue = std::clamp(e.blue + static_cast<int>(pixel & 0xFF), 0, 255);
    e.green = std::clamp(e.green + static_cast<int>((pixel >> 8) & 0xFF), 0, 255);
    e.red = std::clamp(e.red + static_cast<int>((pixel >> 16) & 0xFF), 0, 255);
    const uint8_t index = block.inverseMap[TQ15BitCode(e.red, e.green, e.blue)];
    const RGBQUAD& entry = block.colourTable[index];
    // A wanted blue of 100 that gets a palette blue of 90 passes on 5; division truncates toward
    // zero, so -5 passes on -2.
    e.blue = (e.blue - entry.rgbBlue) / 2;
    e.green = (e.green - entry.rgbGreen) / 2;
    e.red = (e.red - entry.rgbRed) / 2;
    return index;
}

// The 5-bit fields of two 15-bit colours weighed as the other span blends.
uint8_t BlendIndices(const TQPaletteBlock& block, uint8_t destination, uint8_t source, uint32_t a) {
    const uint32_t d = block.fifteenBitColours[destination];
    const uint32_t s = block.fifteenBitColours[source];
    uint32_t code = 0;
    for (uint32_t m : {0x001Fu, 0x03E0u, 0x7C00u}) code |= (((s & m) * a + (d & m) * (256 - a)) >> 8) & m;
    return block.inverseMap[code];
}

// coverage(texel) gives 0 (skip and restart the error), 255 (write) or a
// blend weight between.
template <class Coverage>
void DitherSpan(const TQSpanContext& c, Coverage coverage) {
    const TQPaletteBlock& block = TQSpanPaletteBlock(c);
    DitherError error;
    // Starts at x0 instead of using ForEachPixel, which would skip the clipped pixels whose error
    // is needed.
    Texel t{c.u, c.v};
    for (int32_t x = c.x0; x <= c.x1; ++x, t.u += c.du, t.v += c.dv) {
        const uint32_t a = coverage(t);
        if (a == 0) {
            error = DitherError{};
            continue;
        }
        const uint8_t index = DitherPixel(error, Pixel24::Load(SourcePixel(c, t, 3)), block);
        if (x < c.clipLeft) continue;
        uint8_t& d = c.destination[x - c.x0];
        // The old index is read back for the blend; the blend's own rounding does not enter the
        // error.
        d = a == 255 ? index : BlendIndices(block, d, index, a);
    }
}

}  // namespace

void TQSpanDither(const TQSpanContext& c) {
    // Coverage is never 0 here, so the error runs unbroken from x0 to x1.
    DitherSpan(c, [](Texel) { return 255u; });
}

void TQSpanDitherKey(const TQSpanContext& c) {
    const uint32_t key = TQSpanPaletteBlock(c).colourKey;
    DitherSpan(c, [&](Texel t) { return Pixel24::IsKey(Pixel24::Load(SourcePixel(c, t, 3)), key) ? 0u : 255u; });
}

void TQSpanDitherMask(const TQSpanContext& c) {
    DitherSpan(c, [&](Texel t) { return SourceMaskBit(c, t) ? 255u : 0u; });
}

void TQSpanDitherBlend(const TQSpanContext& c) {
    DitherSpan(c, [&](Texel t) { return uint32_t{SourceAlpha(c, t)}; });
}
