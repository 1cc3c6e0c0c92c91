// The steps the stretch-dither blits share: tracing, key resolution, the
// reduction to a palette, the nudge of target-key pixels and the search for
// key pixels through the source image. Internal to the ZELStretchDitter
// files.
#pragma once

#include <cstdint>

#include "platform/WinGdi.h"

class TQDIBSection;
class TQMaskDIBBuffer;
class TQPalette;

namespace zel_stretch {

// Written with the source-and-line prefix every trace carries.
void Trace(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));

int Width(const RECT& r);
int Height(const RECT& r);

// A palette-index key becomes the colour of that entry of the image's
// colour table; an index the table does not hold names no colour (-1).
uint32_t ResolveSourceKey(const TQMaskDIBBuffer& image, uint32_t key);

// StretchDIBits counts a bottom-up image's source rows from the bottom: the
// row, counted from the top, where the rectangle's top row really is.
int SourceTopRow(const TQMaskDIBBuffer& image, const RECT& source);

// StretchDIBits of the source rectangle onto the whole section.
void DrawInto(TQDIBSection& section, const TQMaskDIBBuffer& image, const RECT& source);

// The image's source rectangle stretched to width x height and reduced to
// the palette in `result` (8 bits): genuine pixels avoid the target key's
// index, source-key pixels take it. The source key is an RGB colour or -1.
bool ReduceToPalette(const TQMaskDIBBuffer& image, const RECT& source, int width, int height, uint32_t sourceKey,
                     uint32_t targetKey, TQPalette& palette, TQMaskDIBBuffer& result);

// The target key with its blue byte moved by `step`: up when it is below
// `step`, down otherwise.
uint32_t NudgedColour(uint32_t targetKey, int step);

// A 16-bit copy of the image's source rectangle cannot tell reduced colours
// apart, so key pixels are found in the image itself and get the target key
// as a 5-5-5 pixel. `key` is the caller's source key, index flag and all.
void MarkKeyPixelsFromImage(const TQMaskDIBBuffer& image, const RECT& source, uint32_t key, uint32_t targetKey,
                            TQMaskDIBBuffer& copy);

}  // namespace zel_stretch
