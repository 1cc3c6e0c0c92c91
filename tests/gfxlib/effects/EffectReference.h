// The effect routines written as plainly as their description: one pixel
// at a time, channels taken apart and put together again, no fast paths.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "GfxLib/TQColour.h"
#include "GfxLib/TQSpanTable.h"
#include "GfxLib/effects/TQEffectParams.h"

namespace effect_test {

// Bytes that are not read stay 0, so a 3-byte pixel can be compared directly with a colour key. On
// a little-endian machine the bytes 10 20 30 (hex) load as 0x302010.
inline uint32_t LoadPixel(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, p, size_t(bytes));
    return v;
}
inline void StorePixel(uint8_t* p, int bytes, uint32_t v) { std::memcpy(p, &v, size_t(bytes)); }

struct Channels {
    uint32_t c[3];  // low field first
};

// Fields (width, shift) of each direct depth, low field first.
inline void FieldsOf(int depth, int widths[3], int shifts[3]) {
    // Any depth other than 15 or 16 falls through to the 8-8-8 layout.
    const int w15[3] = {5, 5, 5}, s15[3] = {0, 5, 10};
    const int w16[3] = {5, 6, 5}, s16[3] = {0, 5, 11};
    const int w24[3] = {8, 8, 8}, s24[3] = {0, 8, 16};
    const int* w = depth == 15 ? w15 : depth == 16 ? w16 : w24;
    const int* s = depth == 15 ? s15 : depth == 16 ? s16 : s24;
    for (int i = 0; i < 3; ++i) widths[i] = w[i], shifts[i] = s[i];
}

// The weights a and 255 - a add up to 255 but the sum is divided by 256, so results round down:
// with both fields 31 and a = 128, 31 * 127 + 31 * 128 = 7905, and 7905 >> 8 is 30. Callers that
// need an exact copy at a = 255 must make it themselves. Bits outside the three fields come out as
// 0.
inline uint32_t BlendFields(int depth, uint32_t s, uint32_t d, uint32_t a) {
    int widths[3], shifts[3];
    FieldsOf(depth, widths, shifts);
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t mask = (1u << widths[i]) - 1;
        const uint32_t sc = (s >> shifts[i]) & mask, dc = (d >> shifts[i]) & mask;
        out |= ((dc * (255 - a) + sc * a) >> 8) << shifts[i];
    }
    return out;
}

// Spreads the colour error along a row. Between pixels e holds half of what the last palette entry
// missed: a blue of 100 matched by an entry with 80 carries (100 - 80) / 2 = 10, so a following
// 100 is looked up as 110. Division truncates towards zero, so -5 carries -2.
struct ReferenceDither {
    int e[3] = {0, 0, 0};  // blue, green, red
    uint8_t Pixel(const uint8_t* bgr, const TQPaletteBlock& block) {
        // A carried error can push the sum below 0 or above 255; clamping comes before the
        // unsigned casts, where a negative value would wrap.
        for (int i = 0; i < 3; ++i) e[i] = std::clamp(e[i] + int(bgr[i]), 0, 255);
        const uint8_t index = block.inverseMap[TQ15BitCode(uint32_t(e[2]), uint32_t(e[1]), uint32_t(e[0]))];
        const RGBQUAD& entry = block.colourTable[index];
        e[0] = (e[0] - entry.rgbBlue) / 2;
        e[1] = (e[1] - entry.rgbGreen) / 2;
        e[2] = (e[2] - entry.rgbRed) / 2;
        return index;
    }
};

// Indices cannot be mixed as numbers, so both are turned into 15-bit colours, blended there and
// mapped back to the nearest index the inverse map offers.
inline uint8_t BlendIndices(const TQPaletteBlock& block, uint8_t d, uint8_t s, uint32_t a) {
    return block.inverseMap[BlendFields(15, block.fifteenBitColours[s], block.fifteenBitColours[d], a)];
}

// What the source covers at (x, y): 255 opaque, 0 not at all, or an alpha.
inline uint32_t Coverage(const TQEffectParams& p, TQSpanBlock block, LONG sx, LONG sy) {
    switch (block) {
        case TQSpanBlock::ColourKey: {
            // Reads three bytes whatever the source depth, so the key block is meaningful for
            // 24-bit sources only.
            const uint32_t pixel = LoadPixel(p.source->PixelAddress(sx, sy), 3);
            return pixel == p.palette.colourKey ? 0 : 255;
        }
        case TQSpanBlock::Mask1: {
            // Bits count from the left edge of the mask, highest bit first: column 10 is bit 7 - 2
            // = 5 of its byte.
            const LONG column = sx - p.sourceMask->rect.left;
            return (*p.sourceMask->PixelAddress(sx, sy) >> (7 - column % 8)) & 1 ? 255 : 0;
        }
        case TQSpanBlock::Alpha8: return *p.sourceMask->PixelAddress(sx, sy);
        default: return 255;
    }
}

inline void ReferenceDitherRows(const TQEffectParams& p, TQSpanBlock block) {
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y) {
        ReferenceDither dither;
        // Starts at the destination's left edge, not the clip's, so the error reaching the first
        // visible pixel is the same as in an unclipped row.
        for (LONG x = p.destinationRect.left; x < p.clip.right; ++x) {
            const LONG sx = p.sourceRect.left + x - p.destinationRect.left;
            const LONG sy = p.sourceRect.top + y - p.destinationRect.top;
            const uint32_t a = Coverage(p, block, sx, sy);
            if (a == 0) {
                // A transparent pixel breaks the chain: the next covered pixel starts with no
                // carried error.
                dither = ReferenceDither{};
                continue;
            }
            const uint8_t index = dither.Pixel(p.source->PixelAddress(sx, sy), p.palette);
            // Must follow the dither step, which needs the hidden pixels, and precede the address,
            // since x may still lie left of the target.
            if (x < p.clip.left) continue;
            uint8_t* d = p.target->PixelAddress(x, y);
            *d = a == 255 ? index : BlendIndices(p.palette, *d, index, a);
        }
    }
}

inline void ReferenceDirectRows(const TQEffectParams& p, TQSpanBlock block, int depth) {
    // 15 / 8 would give 1, but 5-5-5 pixels occupy two bytes.
    const int bytes = depth == 15 ? 2 : depth / 8;
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y)
        for (LONG x = p.clip.left; x < p.clip.right; ++x) {
            const LONG sx = p.sourceRect.left + x - p.destinationRect.left;
            const LONG sy = p.sourceRect.top + y - p.destinationRect.top;
            const uint32_t a = Coverage(p, block, sx, sy);
            const uint32_t s = LoadPixel(p.source->PixelAddress(sx, sy), bytes);
            uint8_t* target = p.target->PixelAddress(x, y);
            if (a == 0) continue;
            // Opaque pixels are copied because blending would darken them: 255 * 255 >> 8 is 254.
            // At 32 bits the copy also keeps the top byte, which a blend sets to 0.
            if (a == 255) {
                StorePixel(target, bytes, s);
                continue;
            }
            const uint32_t d = LoadPixel(target, bytes);
            if (depth == 8)
                *target = BlendIndices(p.palette, uint8_t(d), uint8_t(s), a);
            else
                StorePixel(target, bytes, BlendFields(depth == 32 ? 24 : depth, s, d, a));
        }
}

// Adds the drawn coverage to the target's mask and leaves uncovered elements alone. A 1-bit mask
// takes any non-zero coverage as a set bit. In an 8-bit mask a bit source writes 255, while other
// sources store their value over 0 and otherwise multiply: 255 with 128 gives 32640 >> 8 = 127.
inline void ReferenceTargetMask(const TQEffectParams& p, TQSpanBlock block) {
    const TQGfxSurfaceDib& t = *p.targetMask;
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y)
        for (LONG x = p.clip.left; x < p.clip.right; ++x) {
            const LONG sx = p.sourceRect.left + x - p.destinationRect.left;
            const LONG sy = p.sourceRect.top + y - p.destinationRect.top;
            const uint32_t a = Coverage(p, block, sx, sy);
            uint8_t* m = t.PixelAddress(x, y);
            if (t.format.bitsPerPixel == 1) {
                if (a != 0) *m = uint8_t(*m | (0x80 >> ((x - t.rect.left) % 8)));
            } else if (block == TQSpanBlock::Mask1) {
                if (a != 0) *m = 255;
            } else if (a != 0) {
                *m = *m == 0 ? uint8_t(a) : uint8_t((*m * a) >> 8);
            }
        }
}

}  // namespace effect_test
