// Span routines that blend the source into the destination by the source's
// 8-bit alpha mask, alone or together with the destination's own alpha.
// Each colour field blends on its own (5-5-5, 5-6-5, or bytes).
#pragma once

#include "TQSpanContext.h"

// a = 0 keeps the destination, a = 255 copies the source, otherwise each
// field becomes (s * a + d * (256 - a)) >> 8.
void TQSpanBlend15(const TQSpanContext& c);
void TQSpanBlend16(const TQSpanContext& c);
void TQSpanBlend24(const TQSpanContext& c);
void TQSpanBlend32(const TQSpanContext& c);

// With the destination alpha t (the destination mask bytes, one per pixel)
// updated as well: a = 0 keeps the pixel; a = 255 or t = 0 copies and sets
// t = a; otherwise weights w = a * 256 / (a + t) and 255 - w, and
// t = 255 - ((255 - a) * (255 - t) >> 8).
void TQSpanBlendBoth15(const TQSpanContext& c);
void TQSpanBlendBoth16(const TQSpanContext& c);
void TQSpanBlendBoth24(const TQSpanContext& c);
void TQSpanBlendBoth32(const TQSpanContext& c);
