// The routine tables of the simple effect blitter: a block by the source's
// blit mode (an 8-bit alpha source on an 8-bit alpha target has a block of
// its own), a column by the pixel formats. A 24-bit source on an 8-bit
// target is dithered; otherwise source and target must be of one depth
// (16 bits with green mask 0x03E0 counting as 15), and the source's depth
// picks the column. Where there is no routine the blitter falls back to
// the stretch blitter.
#pragma once

#include <optional>

#include "GfxLib/TQSpanTable.h"
#include "GfxLib/effects/TQEffectParams.h"

enum class TQEffectTableKind { Plain, Mmx };

// Null when the depths differ (other than 24 onto 8) or are not drawn.
std::optional<TQSpanColumn> TQEffectColumnFor(const TQSpanFormat& source, const TQSpanFormat& target);
TQEffectRoutine TQEffectRoutineFor(TQEffectTableKind table, TQSpanBlock block, TQSpanColumn column);
// The table for this processor: the MMX one from processor class 10 on.
TQEffectTableKind TQEffectTableForProcessor();

// All three steps; null when the fallback must draw.
TQEffectRoutine ChooseEffectRoutine(int32_t sourceBlitMode, int32_t targetBlitMode, const TQSpanFormat& source,
                                    const TQSpanFormat& target);
