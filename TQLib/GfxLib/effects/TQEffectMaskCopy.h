// Direct routines that copy the source pixels whose 1-bit mask bit is set,
// at 15/16, 24 and 32 bits. Where the mask bit position is at a byte
// boundary they skip or copy whole mask bytes of 0 or 255 (and the 24- and
// 32-bit ones whole words of 32 bits first), but only while that many
// pixels are left in the row's clip.
#pragma once

#include "GfxLib/effects/TQEffectParams.h"

void TQEffectMaskCopy16(const TQEffectParams& p);
void TQEffectMaskCopy24(const TQEffectParams& p);
void TQEffectMaskCopy32(const TQEffectParams& p);
