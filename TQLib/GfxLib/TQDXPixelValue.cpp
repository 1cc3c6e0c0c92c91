/*
 * Turns DirectDraw format descriptions into TQPixelFormat and colours into pixel values. The 8-bit
 * case goes through the palette and the rest through the channel masks.
 */
#include "GfxLib/TQDXPixelValue.h"

#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"

namespace {

constexpr uint32_t kPaletteIndexFlag = 0x01000000;

// An 8-bit pixel holds only the index; the flag byte is no part of it.
uint32_t IndexOf(COLORREF colour) { return colour & 0xFFFF; }

}  // namespace

void TQDXReadPixelFormat(const DDSURFACEDESC& description, TQPixelFormat& format) {
    const DDPIXELFORMAT& pf = description.ddpfPixelFormat;
    format.SetMasks(description.lPitch, int32_t(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
}

TQPixelFormat TQDXFormatOf(const DDPIXELFORMAT& pixelFormat) {
    // The pitch stays 0 here, so the result must not be used to step through rows.
    DDSURFACEDESC description{};
    description.ddpfPixelFormat = pixelFormat;
    TQPixelFormat format;
    TQDXReadPixelFormat(description, format);
    return format;
}

uint32_t TQDXColourToPixel(const TQPixelFormat& format, COLORREF colour, TQGfxSession* session) {
    if (format.bitsPerPixel != 8) return format.PixelFromColour(colour);
    // Tested before the palette is fetched, so an index colour works without one: 0x01000005 gives
    // pixel value 5.
    if ((colour & 0xFF000000) == kPaletteIndexFlag) return IndexOf(colour);
    TQGfxPalette* palette = TQGetSessionPalette(session);
    return palette != nullptr ? palette->MapColour(colour) : 0;
}
