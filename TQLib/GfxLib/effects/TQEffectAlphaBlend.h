// Direct routines that blend the source into the target by the source's
// 8-bit alpha mask: 255 copies the source, 0 keeps the target, otherwise
// each colour field becomes (d * (255 - a) + s * a) >> 8. 15-bit (5-5-5)
// and 16-bit (5-6-5) pixels blend their fields in place, 24 and 32 bits
// their three colour bytes (a blended 32-bit pixel has 0 in the fourth),
// 8-bit pixels the two palette entries' 15-bit colours, written as the
// inverse map's index. Runs of four alphas that are all 0 are skipped and
// runs of four that are all 255 copied at once.
#pragma once

#include "GfxLib/effects/TQEffectParams.h"

void TQEffectAlphaBlend8(const TQEffectParams& p);
void TQEffectAlphaBlend15(const TQEffectParams& p);
void TQEffectAlphaBlend16(const TQEffectParams& p);
void TQEffectAlphaBlend24(const TQEffectParams& p);
void TQEffectAlphaBlend32(const TQEffectParams& p);

