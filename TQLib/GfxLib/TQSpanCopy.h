// Span routines that copy source pixels unchanged: all of them, those that
// differ from the colour key, and those whose 1-bit mask bit is set. The 15-
// and 16-bit destinations share the 16-bit routines.
#pragma once

#include "TQSpanContext.h"

void TQSpanCopy8(const TQSpanContext& c);
void TQSpanCopy16(const TQSpanContext& c);
void TQSpanCopy24(const TQSpanContext& c);
void TQSpanCopy32(const TQSpanContext& c);

// The key is the palette block's colourKey.
void TQSpanCopyKey8(const TQSpanContext& c);
void TQSpanCopyKey16(const TQSpanContext& c);
void TQSpanCopyKey24(const TQSpanContext& c);
void TQSpanCopyKey32(const TQSpanContext& c);

void TQSpanCopyMask8(const TQSpanContext& c);
void TQSpanCopyMask16(const TQSpanContext& c);
void TQSpanCopyMask24(const TQSpanContext& c);
void TQSpanCopyMask32(const TQSpanContext& c);
