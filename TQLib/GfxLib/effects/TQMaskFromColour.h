// Builds a mask or alpha plane from a key colour: every pixel that matches
// the colour becomes transparent (bit 0, or 0), every other pixel opaque
// (bit 1, or 255), whatever the plane held before.
//
// With tolerance 0 a pixel matches when it equals the colour as a pixel
// value: at 8 bits the colour is an index (its low byte), at 15 and 16 bits
// the word, at 24 bits the blue, green and red bytes, at 32 bits the whole
// value. Otherwise, and for an RGB colour on an 8-bit surface, a pixel
// matches when each of its red, green and blue lies within the tolerance of
// the colour's, reading 8-bit pixels and index colours through the colour
// table; an index beyond the table matches nothing.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

struct TQGfxSurfaceDib;

// `mask` is 1 or 8 bits over the same rectangle as `pixels`; the colour
// table is the surface's (8-bit surfaces and index colours need it; null
// with a count of 0 otherwise). Other depths leave the mask alone.
void TQMaskFromColour(const TQGfxSurfaceDib& pixels, const TQGfxSurfaceDib& mask, const RGBQUAD* colourTable,
                      int colourCount, uint32_t colour, int tolerance);
