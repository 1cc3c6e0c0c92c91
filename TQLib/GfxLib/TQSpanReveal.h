// The background reveal's span routines: where the source pixel is not the
// colour key, the destination pixel becomes the pixel at the same place of
// the reveal block's surface. One routine per pixel size; 15 and 16 bits
// share one, and 32-bit keys compare the low 24 bits.
#pragma once

#include "TQSpanContext.h"

void TQSpanReveal8(const TQSpanContext& c);
void TQSpanReveal16(const TQSpanContext& c);
void TQSpanReveal24(const TQSpanContext& c);
void TQSpanReveal32(const TQSpanContext& c);
