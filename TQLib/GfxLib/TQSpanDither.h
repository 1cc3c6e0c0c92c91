// Span routines that draw a 24-bit source on an 8-bit palettised destination
// by error diffusion along the span: each channel carries half its error to
// the next pixel. Pixels left of clipLeft are computed but not written, so
// the pattern does not depend on where the span is clipped. All of them use
// the palette block's inverse map and colour table.
#pragma once

#include "TQSpanContext.h"

void TQSpanDither(const TQSpanContext& c);
// Key pixels are not written and restart the error.
void TQSpanDitherKey(const TQSpanContext& c);
// Pixels whose 1-bit mask bit is 0 are not written and restart the error.
void TQSpanDitherMask(const TQSpanContext& c);
// By the 8-bit alpha mask: 0 is not written and restarts the error, 255
// writes the dithered index, and between the index of the blend of the
// destination's and the dithered index's 15-bit colours, field by field.
void TQSpanDitherBlend(const TQSpanContext& c);
