/*
 * Prepares a pattern fill and hands it to the routine that paints its type. FillPattern cuts the
 * rectangle down to the writable area, spreads the colours over a ramp on its own stack, and
 * describes the job in a TQPatternTarget. Dispatch then picks the linear, pyramid or per-pixel
 * painter. Every check comes before Dispatch, so a refused call has touched no pixel.
 */
#include "GfxLib/TQPatternFill.h"

#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPalette.h"
#include "GfxLib/TQPatternTarget.h"

namespace {

TQPatternRampEntry EntryOf(COLORREF colour) {
    return TQPatternRampEntry{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

// Integer blend in which j = 0 gives exactly `from` and j = m exactly `to`. From 0 to 255 with m =
// 3, step 1 gives 85. `m` must not be 0.
uint8_t Blend(int from, int to, int j, int m) { return uint8_t((from * (m - j) + to * j) / m); }

// Entries first..last - 1, from `from` to `to` inclusive. A share of one
// entry (more colours than the ramp spreads evenly) is `from` alone.
void FillSegment(TQPatternRampEntry* ramp, int first, int last, COLORREF from, COLORREF to) {
    const TQPatternRampEntry a = EntryOf(from);
    const TQPatternRampEntry b = EntryOf(to);
    const int m = last - first - 1;
    for (int j = 0; j <= m; ++j) {
        // A share of one entry has no steps to divide by, so it is stored directly instead of
        // going through Blend.
        if (m == 0) {
            ramp[first] = a;
            break;
        }
        ramp[first + j] = TQPatternRampEntry{Blend(a.blue, b.blue, j, m), Blend(a.green, b.green, j, m),
                                             Blend(a.red, b.red, j, m), 0};
    }
}

bool IsSupportedDepth(int depth) { return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32; }

// The part of the fill rectangle to write. The locked area always bounds
// it, so that no rectangle can reach outside the locked pixels.
RECT EffectiveArea(const TQGfxSurfaceDib& lock, const RECT& rectangle, const RECT* clip) {
    RECT area = TQIntersectRects(rectangle, lock.rect);
    if (clip != nullptr) area = TQIntersectRects(area, *clip);
    return area;
}

// Relies on the numbering of the fill types: the four linear ones come first. kTQFillSolid does
// not arrive here, because FillPattern turns it into a vertical fill, or returns when there is no
// colour.
void Dispatch(const TQPatternTarget& target, int fillType) {
    if (fillType <= kTQFillDiagonalUp)
        TQFillLinear(target, fillType);
    else if (fillType == kTQFillPyramid)
        TQFillPyramid(target);
    else
        TQFillPerPixel(target, fillType);
}

}  // namespace

bool TQBuildPatternRamp(const COLORREF* colours, int count, TQPatternRampEntry* ramp) {
    if (colours == nullptr || count < 1) return false;
    if (count == 1) {
        FillSegment(ramp, 0, kTQPatternRampSize, colours[0], colours[0]);
        return true;
    }
    const int segments = count - 1;
    for (int k = 0; k < segments; ++k) {
        // Three colours give two shares, entries 0..499 and 500..999, and the middle colour stands
        // at both 499 and 500. Beyond 1001 colours some shares are empty and are skipped.
        const int first = kTQPatternRampSize * k / segments;
        const int last = kTQPatternRampSize * (k + 1) / segments;
        if (last > first) FillSegment(ramp, first, last, colours[k], colours[k + 1]);
    }
    return true;
}

void FillPattern(TQGfxSurfaceDib* lock, const RECT* rectangle, int fillType, const COLORREF* colours, int colourCount,
                 TQPalette* palette, const RECT* clip) {
    if (lock == nullptr || rectangle == nullptr || fillType < kTQFillVertical || fillType > kTQFillSolid) return;
    const RECT area = EffectiveArea(*lock, *rectangle, clip);
    if (TQIsRectEmpty(area)) return;
    COLORREF solid[2];
    if (fillType == kTQFillSolid && colours != nullptr && colourCount > 0) {
        // Two equal colours make every ramp entry the same, so the vertical gradient paints one
        // colour and solid needs no painter of its own.
        solid[0] = solid[1] = colours[0];
        colours = solid;
        colourCount = 2;
        fillType = kTQFillVertical;
    }
    TQPatternRampEntry ramp[kTQPatternRampSize];
    if (!TQBuildPatternRamp(colours, colourCount, ramp)) return;
    const int depth = lock->format.GetEffectiveBitsPerPixel();
    if (!IsSupportedDepth(depth) || (depth == 8 && (palette == nullptr || !palette->IsValid()))) return;
    // The pattern is laid out over the whole rectangle and only the clip limits what is written,
    // so a partial repaint lines up with a full one. For a rectangle from x = 10 to 110 and an
    // area from 30 to 60, the width stays 100 and the clip runs from 20 to 50. The target points
    // at the local ramp and is valid only during this call.
    TQPatternTarget target{ramp,
                           palette,
                           depth,
                           lock->PixelAddress(rectangle->left, rectangle->top),
                           lock->format.pitch,
                           int(TQRectWidth(*rectangle)),
                           int(TQRectHeight(*rectangle)),
                           TQOffsetRect(area, -rectangle->left, -rectangle->top)};
    Dispatch(target, fillType);
}
