/*
 * Carries the coverage of the source just drawn into the target's mask, over the clip only. The
 * pair of mask depths picks the loop, and a source without a mask fills the clip instead.
 */
#include "GfxLib/effects/TQEffectTargetMask.h"

#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/effects/TQEffectRows.h"

using namespace tqeffect;

namespace {

template <class Op>
void ForEachClipped(const TQEffectParams& p, Op op) {
    for (LONG y = p.clip.top; y < p.clip.bottom; ++y)
        for (LONG x = p.clip.left; x < p.clip.right; ++x) op(x, y);
}

void UpdateBitMask(const TQEffectParams& p) {
    const TQGfxSurfaceDib& target = *p.targetMask;
    if (p.sourceMask->format.bitsPerPixel == 1)
        ForEachClipped(p, [&](LONG x, LONG y) {
            // Bits are only set here, so what earlier draws covered stays covered.
            if (SourceBit(p, x, y)) SetBitAt(target, x, y);
        });
    else
        ForEachClipped(p, [&](LONG x, LONG y) {
            if (*SourceAlphaAt(p, x, y) != 0) SetBitAt(target, x, y);
        });
}

void UpdateAlphaMask(const TQEffectParams& p) {
    const TQGfxSurfaceDib& target = *p.targetMask;
    if (p.sourceMask->format.bitsPerPixel == 1)
        ForEachClipped(p, [&](LONG x, LONG y) {
            if (SourceBit(p, x, y)) *target.PixelAddress(x, y) = 255;
        });
    else
        ForEachClipped(p, [&](LONG x, LONG y) {
            const uint32_t a = *SourceAlphaAt(p, x, y);
            uint8_t& t = *target.PixelAddress(x, y);
            // A t of 0 takes a as it is, since a product with 0 would stay 0. Otherwise the shift
            // rounds down: 128 with 128 gives 64, and 255 with 255 gives 254.
            if (a != 0) t = t == 0 ? uint8_t(a) : uint8_t((t * a) >> 8);
        });
}

}  // namespace

void TQUpdateTargetMask(TQGfxSurface& target, const TQEffectParams& params) {
    if (params.targetMask == nullptr) return;
    // This must come before the depth tests, because both update loops read the source mask
    // without a null check.
    if (params.sourceMask == nullptr) {
        target.ClearMask(params.clip, 255);
        return;
    }
    if (params.targetMask->format.bitsPerPixel == 1) UpdateBitMask(params);
    if (params.targetMask->format.bitsPerPixel == 8) UpdateAlphaMask(params);
}
