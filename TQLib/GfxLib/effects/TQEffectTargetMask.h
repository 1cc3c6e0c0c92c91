// Brings the target's mask up to date after a direct effect routine drew
// the clip area: a 1-bit target mask takes every bit the source covered
// (all of them from a source without a mask, the set bits of a 1-bit
// mask, the non-zero values of an 8-bit one); an 8-bit target mask becomes
// 255 under a source without a mask or a set 1-bit mask bit, and under an
// 8-bit source value a that is not 0 becomes a where it was 0 and
// (t * a) >> 8 otherwise.
#pragma once

#include "GfxLib/effects/TQEffectParams.h"

class TQGfxSurface;

// `target` is the surface whose mask params.targetMask is; a source
// without a mask is filled through its ClearMask.
void TQUpdateTargetMask(TQGfxSurface& target, const TQEffectParams& params);
