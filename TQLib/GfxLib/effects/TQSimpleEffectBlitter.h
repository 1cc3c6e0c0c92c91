// Composites a source rectangle onto an equal-sized destination rectangle
// with a direct pixel routine chosen by the source's blit mode and the
// pixel formats (dithering 24 bits onto 8, keys, 1-bit masks, 8-bit
// alpha), then brings the destination's mask up to date. Combinations
// without a routine are drawn by a stretch blitter made for the one blit;
// rectangles of different sizes draw nothing.
#pragma once

#include "GfxLib/effects/TQEffectBlitter.h"

class TQBlitLocks;
class TQPalette;
struct TQEffectParams;

class TQSimpleEffectBlitter : public TQEffectBlitter {
public:
    using TQEffectBlitter::TQEffectBlitter;

    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override;

private:
    // The session's palette, or the destination's own without a session.
    TQPalette* TargetPalette() const;
    // The rectangles narrowed to the pixels both locks hold; false when
    // nothing is left to draw.
    static bool Narrow(TQEffectParams& params, const TQBlitLocks& locks, const RECT& area);
    bool FillPalette(TQEffectParams& params);
};
