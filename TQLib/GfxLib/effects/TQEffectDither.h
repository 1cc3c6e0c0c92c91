// Direct routines that draw a 24-bit source on an 8-bit palettised target
// by error diffusion: per row three accumulators (blue, green, red) start
// at 0 at the destination rectangle's left edge, each adds its source
// channel clamped to 0..255, the inverse map gives the index, and half of
// what the chosen entry missed goes on to the next pixel. Pixels left of
// the clip are computed but not written, so clipping does not change the
// pattern; nothing is carried from one row to the next.
#pragma once

#include "GfxLib/effects/TQEffectParams.h"

void TQEffectDither(const TQEffectParams& p);
// Key pixels keep the target and restart the error.
void TQEffectDitherKey(const TQEffectParams& p);
// Pixels whose mask bit is 0 keep the target and restart the error.
void TQEffectDitherMask(const TQEffectParams& p);
// Alpha 0 keeps the target and restarts the error; 255 writes the
// dithered index; between, the index of the blend of the target's and the
// dithered index's 15-bit colours, each field (t * (255 - a) + u * a) >> 8.
void TQEffectDitherBlend(const TQEffectParams& p);
