// The choice of span routine (map function) for a blit: a block by the blit
// modes of source and destination, a column by the pixel formats.
#pragma once

#include <cstdint>
#include <optional>

#include "TQSpanContext.h"

enum class TQSpanBlock { Opaque, ColourKey, Mask1, Alpha8, Alpha8OnAlpha8 };
enum class TQSpanColumn { Bits8, Bits15, Bits16, Bits24, Bits32, Bits24To8 };

// The two fields of a pixel format the choice looks at.
struct TQSpanFormat {
    int32_t bitsPerPixel = 0;
    uint32_t greenMask = 0;
};

// Blit modes 0 to 3 of the source; an 8-bit alpha source on an 8-bit alpha
// destination has a block of its own. Other modes have no routines.
std::optional<TQSpanBlock> TQSpanBlockFor(int32_t sourceBlitMode, int32_t destinationBlitMode);
// A 24-bit source on an 8-bit destination is dithered; otherwise the
// destination's depth decides, 16 bits with green mask 0x03E0 being 15.
std::optional<TQSpanColumn> TQSpanColumnFor(const TQSpanFormat& source, const TQSpanFormat& destination);
// Null where the table has no routine.
TQSpanRoutine TQSpanRoutineFor(TQSpanBlock block, TQSpanColumn column);

// All three steps; null when nothing can be drawn.
TQSpanRoutine ChooseMapFunction(int32_t sourceBlitMode, int32_t destinationBlitMode, const TQSpanFormat& source,
                                const TQSpanFormat& destination);
