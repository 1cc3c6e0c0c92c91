// Span routines that write the destination's mask after a row was drawn
// instead of its pixels. They walk the source like the pixel routines; a
// 1-bit destination mask runs from maskBit down to bit 0 and on at bit 7 of
// the next byte, an 8-bit one has a byte per pixel.
#pragma once

#include "TQSpanContext.h"

// Sets the destination bit where the source mask bit is 1.
void TQSpanMask1From1(const TQSpanContext& c);
// Sets the destination bit where the source alpha is not 0.
void TQSpanMask1FromAlpha(const TQSpanContext& c);
// Writes the low byte of value where the source mask bit is 1, else 0.
void TQSpanAlphaFromMask1(const TQSpanContext& c);
