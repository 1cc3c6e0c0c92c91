// Colours as the pixel values of a DirectDraw surface: what a source colour
// key is compared with.
#pragma once

#include <cstdint>

#include "platform/DDraw.h"

#include "GfxLib/TQPixelFormat.h"

class TQGfxSession;

// A surface's pixel format from its description.
void TQDXReadPixelFormat(const DDSURFACEDESC& description, TQPixelFormat& format);
// The same without a pitch: enough to make pixel values.
TQPixelFormat TQDXFormatOf(const DDPIXELFORMAT& pixelFormat);

// At 8 bits a palette-index colour gives its index and any other colour
// the session palette's nearest entry (0 without a palette); deeper
// formats place red, green and blue on their masks.
uint32_t TQDXColourToPixel(const TQPixelFormat& format, COLORREF colour, TQGfxSession* session);
